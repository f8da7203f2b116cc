// Backups of an unfinished grid run, and resuming from them.
//
// The data file holds one fixed-size record per receptor in grid order; the
// index holds the worker count, the time of writing and the hash of the
// input. Each file is written whole (common/whole_file.hpp), data first and
// index second, so a run killed at any instant leaves a consistent pair. Writing throws VLError ("##1: ",
// "##3: "); reading never throws and reports problems as "INFO: " lines.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "runs/grid_run.hpp"

namespace velora {

struct BackupIndex {
    std::uint64_t worker_count = 0;
    std::int64_t written_ns = 0;
    std::uint64_t input_hash = 0;
};

// Points [0, final_points) are finished and may be recorded as done; of the
// others only those restored from an earlier backup (`restored`) are.
void write_backup_data(const std::string& path, const GridResults& grid, std::size_t final_points,
                       const std::vector<bool>& restored);
void write_backup_index(const std::string& path, const BackupIndex& index);

// False (after its INFO line, if any) when the index cannot be read. A short
// file keeps the fields it did not reach.
bool read_backup_index(const std::string& path, BackupIndex& index, std::ostream& out);

// Restores the finished points; false (after its INFO line) when the file
// does not match the grid, which then starts afresh.
bool read_backup_data(const std::string& path, GridResults& grid, std::ostream& out);

// Bytes of one receptor record.
std::size_t backup_record_size(std::size_t slot_count);

}  // namespace velora
