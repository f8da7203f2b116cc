// The store of a contribution run (SITE.contrib): for every receiver of an
// observation-point or grid run, the engine's own total in every slot and
// the energy each entered source delivers there, so that variants and
// periods are re-summed without propagating anything again.
//
// Binary, little-endian, versioned; written receiver after receiver and
// whole or not at all (common/whole_file.hpp), read receiver after receiver,
// so that a town-sized grid never has to be in memory at once. The reader
// refuses a foreign, newer or truncated file. Throws VLError on every
// problem with a file.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "common/whole_file.hpp"
#include "model/model.hpp"

namespace velora {

enum class StoreMode : std::uint8_t { vip = 1, rech = 2 };

// An entered source as the store knows it: its id as written in the input
// (Windows-1250), its kind, and the level and operating ratio it was entered
// with. The energies kept for it are those at its entered level and an
// operating ratio of 100 %, also for a source the run itself skipped
// (entered at level 0 or ratio 0), so that a variant can switch it on.
struct StoredSource {
    std::string id;
    SourceKind kind = SourceKind::point;
    double entered_level_db = 0.0;
    float entered_ratio_pct = 100.0f;
    // The engine's own run did not evaluate it: its share is not in the
    // totals.
    bool skipped_by_run = false;

    bool operator==(const StoredSource&) const = default;
};

struct StoreHeader {
    StoreMode mode = StoreMode::vip;
    bool band_mode = false;
    // 1, or 32 in band mode: slot 0 the A-weighted total, then the bands.
    std::uint32_t slot_count = 1;
    // The engine's hash of every input line with its source levels and
    // operating ratios left out: a variant may change only those.
    std::uint64_t geometry_hash = 0;
    // The engine's hash of the whole input the run read.
    std::uint64_t input_hash = 0;
    std::vector<StoredSource> sources;
    // Observation points in the input's order, or every receptor of the
    // grid row by row from the top, covered ones included (all zero).
    std::uint64_t receiver_count = 0;

    bool operator==(const StoreHeader&) const = default;
};

// One receiver: `totals` holds slot_count energies (slot 0 as energy, not
// as a level), `energies` source after source, slot_count each.
struct ReceiverRecord {
    std::vector<double> totals;
    std::vector<double> energies;
};

inline constexpr std::uint32_t contribution_store_version = 1;

class ContributionStoreWriter {
public:
    // Starts `final_path` under a temporary name beside it; the header's
    // receiver_count is the number of records `append` must then be given.
    ContributionStoreWriter(std::string final_path, const StoreHeader& header);
    ~ContributionStoreWriter();
    ContributionStoreWriter(const ContributionStoreWriter&) = delete;
    ContributionStoreWriter& operator=(const ContributionStoreWriter&) = delete;

    // `totals`: slot_count values; `energies`: sources × slot_count.
    void append(const double* totals, const double* energies);
    // Closes and renames the file into place once every receiver is in.
    void commit();

private:
    std::string final_path_;
    WholeFileWriter whole_file_;
    std::ostream& file_;
    StoreHeader header_;
    std::uint64_t written_ = 0;
};

class ContributionStoreReader {
public:
    explicit ContributionStoreReader(const std::string& path);

    const StoreHeader& header() const { return header_; }
    // The next receiver's record; false after the last one.
    bool next(ReceiverRecord& record);
    // Makes `receiver` (counted from 0) the next one `next` reads, so that
    // one receptor's shares are read without the records before it. Throws
    // std::out_of_range beyond the last receiver.
    void seek(std::uint64_t receiver);

private:
    std::string path_;
    std::ifstream file_;
    StoreHeader header_;
    std::uint64_t read_ = 0;
    std::uint64_t records_start_ = 0;
};

}  // namespace velora
