// A file written whole or not at all. Every program of the system writes its
// results, backups and records through this, so that a full disk, a kill or
// an error while writing never destroys the previous good file nor leaves a
// cut one under the final name.
//
// The bytes go to a temporary file in the final file's own folder (a rename
// never crosses file systems there) named
//
//     <final file name>.<process id>-<number>.tmp
//
// for example "telep.dat.4711-0.tmp"; the number counts the temporaries of
// one process, so two writers of the same final file in one process never
// share a name, nor do two processes. On commit the stream is flushed, its
// state checked, the data synced to the disk (a full disk often shows only
// then) and the file closed and renamed over the final one, replacing it
// also on Windows. On any failure, and when a writer is destroyed without
// commit, the temporary file is removed and the final file is untouched.
//
// A process killed while writing leaves its temporary behind. Before a new
// temporary is made, the leftovers of the same final name whose process no
// longer runs are removed; a running process's temporary and every other
// file are kept. Process ids are those of this machine: a folder shared by
// several machines that write the same final file at once is not covered.
//
// A pair of files that belong together (".dat" and ".mxc") is finished
// first, both temporaries complete and synced, and then moved into place in
// a fixed order, the file that marks the pair complete last.
//
// Nothing here throws except on allocation failure: callers report a false
// return in their own words.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velora {

class WholeFileBuffer;

class WholeFileWriter {
public:
    // Removes the dead leftovers of `final_path` and creates a fresh
    // temporary beside it; see is_open.
    explicit WholeFileWriter(std::string final_path);
    // Unless committed: closes and removes the temporary file.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // False when the temporary file could not be created (nothing written
    // then reaches a file, and finish fails), and once it is closed.
    bool is_open() const;
    // Binary: bytes pass unchanged. The caller sets locale and format.
    std::ostream& stream() { return stream_; }

    // Flushes, checks, syncs and closes the temporary file. False, with the
    // temporary removed, when any of it failed.
    bool finish();
    // Renames the finished temporary over the final file. False, with the
    // temporary removed and the final file untouched, when it failed or
    // the file was not finished.
    bool move_into_place();
    // finish, then move_into_place.
    bool commit();

    const std::string& final_path() const { return final_path_; }
    const std::string& temporary_path() const { return temporary_path_; }

private:
    // Closes and removes the temporary file, if it was made.
    void discard();

    std::string final_path_;
    std::string temporary_path_;
    std::unique_ptr<WholeFileBuffer> buffer_;
    std::ostream stream_;
    bool created_ = false;
    bool finished_ = false;
    bool committed_ = false;
};

// `bytes` as the whole content of `final_path`; false when it failed, the
// previous file then untouched.
bool write_whole_file(const std::string& final_path, std::string_view bytes);

// A new temporary name of this process for `final_path`, in the pattern
// above. For files another library writes itself (GDAL).
std::string temporary_path_for(const std::string& final_path);

// Removes the temporaries of `final_path` left by processes that no longer
// run; returns their paths, so that a caller can remove what its library
// kept beside them.
std::vector<std::string> remove_dead_temporaries(const std::string& final_path);

// Renames `temporary_path` over `final_path`, replacing it also on Windows;
// the system's error when it failed (the temporary is left as it is).
std::error_code rename_over(const std::string& temporary_path, const std::string& final_path);

// Whether a file name (no folder) has the temporary pattern, of any final
// name: the checks of result names pass over a leftover as no one's input.
bool is_whole_file_temporary(std::string_view file_name);

std::uint64_t current_process_id();
bool process_is_running(std::uint64_t process_id);

}  // namespace velora
