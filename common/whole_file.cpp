/*
 * Writes a file through a temporary beside it and renames that over the final name only after
 * every byte was written, synced and closed. WholeFileWriter owns a WholeFileBuffer, a streambuf
 * that gathers bytes and writes them with the operating system's descriptor calls. The calls go in
 * this order: construct, write through stream(), finish, then move_into_place, or commit for the
 * last two. Temporary names carry the process id, which owner_of_temporary reads back.
 */
#include "common/whole_file.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <streambuf>
#include <system_error>

#include "common/file_names.hpp"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace velora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporary_end = ".tmp";

// The operating system's own calls, so that the descriptor that wrote the
// bytes is the one synced: a sync through another one may miss an error
// the writing met.
int open_for_writing(const std::string& path) {
#ifdef _WIN32
    // _O_NOINHERIT, like O_CLOEXEC below, keeps child processes from inheriting the descriptor;
    // _O_BINARY stops newline translation.
    return _wopen(fs::path(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
}

// A write may take fewer bytes than asked, so the loop advances past what was taken until nothing
// remains.
bool write_all(int descriptor, const char* bytes, std::size_t size) {
    while (size > 0) {
#ifdef _WIN32
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
        const int written = _write(descriptor, bytes, chunk);
#else
        const ssize_t written = ::write(descriptor, bytes, size);
        // A write interrupted by a signal is retried rather than failing the file.
        if (written < 0 && errno == EINTR) continue;
#endif
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool sync_to_disk(int descriptor) {
#ifdef _WIN32
    return _commit(descriptor) == 0;
#else
    return ::fsync(descriptor) == 0;
#endif
}

bool close_descriptor(int descriptor) {
#ifdef _WIN32
    return _close(descriptor) == 0;
#else
    return ::close(descriptor) == 0;
#endif
}

// A rename is durable only once its folder is; a failure here loses no
// bytes, so it is not reported.
void sync_folder_of(const std::string& path) {
#ifndef _WIN32
    const std::string folder(directory_part(path));
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
#else
    (void)path;
#endif
}

// All of `digits` must be a decimal number that fits 64 bits: "4711" gives 4711, while "", "47a"
// and "-1" give nothing.
std::optional<std::uint64_t> number_of(std::string_view digits) {
    std::uint64_t value = 0;
    if (digits.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// "<process id>-<number>" of a temporary's name: the process id.
std::optional<std::uint64_t> owner_in(std::string_view marks) {
    // The first dash splits: "4711-0" gives 4711, but "4711-0-1" gives nothing because "0-1" is no
    // number.
    const std::size_t dash = marks.find('-');
    if (dash == std::string_view::npos || !number_of(marks.substr(dash + 1))) return std::nullopt;
    return number_of(marks.substr(0, dash));
}

// The process that made `file_name` as a temporary of `final_name`, or
// nothing when the name is not one.
std::optional<std::uint64_t> owner_of_temporary(std::string_view file_name, std::string_view final_name) {
    // For "telep.dat" (9 bytes) and "telep.dat.4711-0.tmp" (20), the marks start at 10 and run 20
    // - 4 - 10 = 6 bytes, "4711-0". The strict size test leaves at least one mark byte.
    if (file_name.size() <= final_name.size() + 1 + temporary_end.size() ||
        !file_name.starts_with(final_name) || file_name[final_name.size()] != '.' ||
        !file_name.ends_with(temporary_end)) {
        return std::nullopt;
    }
    const std::size_t marks_start = final_name.size() + 1;
    return owner_in(file_name.substr(marks_start, file_name.size() - temporary_end.size() - marks_start));
}

}  // namespace

// Bytes collect in a buffer of its own and go to the descriptor in large
// writes; the first failed write stops the stream.
class WholeFileBuffer : public std::streambuf {
public:
    explicit WholeFileBuffer(const std::string& path)
        : descriptor_(open_for_writing(path)), bytes_(64 * 1024) {
        // The whole vector is the put area, so bytes reach the descriptor only when it fills or
        // the stream is flushed.
        setp(bytes_.data(), bytes_.data() + bytes_.size());
    }
    ~WholeFileBuffer() override { close(); }

    bool is_open() const { return descriptor_ >= 0; }

    // Writes out what is buffered, syncs and closes; false when any step
    // failed. The descriptor is closed in every case.
    bool finish() {
        bool done = drain() && sync_to_disk(descriptor_);
        // close runs first so the descriptor is closed even after an earlier failure.
        done = close() && done;
        return done;
    }

    bool close() {
        if (descriptor_ < 0) return false;
        const bool closed = close_descriptor(descriptor_);
        descriptor_ = -1;
        return closed;
    }

protected:
    // Called when the put area is full, or with eof on request. The buffer is emptied first, then
    // the character that did not fit starts the fresh area.
    int_type overflow(int_type next) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(next, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(next);
            pbump(1);
        }
        return traits_type::not_eof(next);
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        // The area is reset before the write, so the bytes of a failed write are dropped. failed_
        // then stays set, so each later drain reports failure.
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        setp(bytes_.data(), bytes_.data() + bytes_.size());
        if (descriptor_ < 0 || !write_all(descriptor_, bytes_.data(), size)) failed_ = true;
        return !failed_;
    }

    int descriptor_;
    std::vector<char> bytes_;
    bool failed_ = false;
};

WholeFileWriter::WholeFileWriter(std::string final_path)
    : final_path_(std::move(final_path)), stream_(nullptr) {
    remove_dead_temporaries(final_path_);
    temporary_path_ = temporary_path_for(final_path_);
    buffer_ = std::make_unique<WholeFileBuffer>(temporary_path_);
    created_ = buffer_->is_open();
    stream_.rdbuf(buffer_.get());
    // With badbit set, writes through stream() do nothing and finish fails.
    if (!created_) stream_.setstate(std::ios::badbit);
}

// A writer that finished but never moved its file into place also loses its temporary here.
WholeFileWriter::~WholeFileWriter() {
    if (!committed_) discard();
}

bool WholeFileWriter::is_open() const { return buffer_->is_open(); }

bool WholeFileWriter::finish() {
    if (finished_) return true;
    // The flush drains through sync; a failed write makes sync return -1, which sets badbit for
    // fail() to see.
    stream_.flush();
    bool done = !stream_.fail();
    done = buffer_->finish() && done;
    if (!done) {
        discard();
        return false;
    }
    finished_ = true;
    return true;
}

bool WholeFileWriter::move_into_place() {
    if (committed_) return true;
    // rename_over returns an empty error_code on success, which `!` turns into true.
    if (finished_ && !rename_over(temporary_path_, final_path_)) {
        committed_ = true;
        return true;
    }
    discard();
    return false;
}

void WholeFileWriter::discard() {
    buffer_->close();
    // Only a temporary this writer created is removed, and only once.
    if (!created_) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_path_, ignored);
    created_ = false;
}

bool WholeFileWriter::commit() { return finish() && move_into_place(); }

bool write_whole_file(const std::string& final_path, std::string_view bytes) {
    WholeFileWriter file(final_path);
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.commit();
}

std::string temporary_path_for(const std::string& final_path) {
    // One counter serves every thread of the process. made++ yields the old value, so a process's
    // first name ends in "-0.tmp".
    static std::atomic<std::uint64_t> made{0};
    return final_path + "." + std::to_string(current_process_id()) + "-" + std::to_string(made++) +
           std::string(temporary_end);
}

std::vector<std::string> remove_dead_temporaries(const std::string& final_path) {
    const std::string folder(directory_part(final_path));
    const std::string_view final_name = file_name_part(final_path);
    std::vector<std::string> removed;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::optional<std::uint64_t> owner = owner_of_temporary(name, final_name);
        // Skipped: names outside this final name's pattern, this process's temporaries, and those
        // of running processes.
        if (!owner || *owner == current_process_id() || process_is_running(*owner)) continue;
        std::error_code status_error;
        // A symbolic link or a folder bearing a temporary's name is kept.
        if (!it->is_regular_file(status_error) || it->is_symlink(status_error)) continue;
        const std::string path = folder + name;
        std::error_code remove_error;
        if (fs::remove(path, remove_error)) removed.push_back(path);
    }
    return removed;
}

std::error_code rename_over(const std::string& temporary_path, const std::string& final_path) {
#ifdef _WIN32
    // MOVEFILE_WRITE_THROUGH returns only once the move has been flushed to disk.
    if (MoveFileExW(fs::path(temporary_path).c_str(), fs::path(final_path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return std::error_code(static_cast<int>(GetLastError()), std::system_category());
    }
    return {};
#else
    std::error_code error;
    fs::rename(temporary_path, final_path, error);
    if (!error) sync_folder_of(final_path);
    return error;
#endif
}

bool is_whole_file_temporary(std::string_view file_name) {
    if (!file_name.ends_with(temporary_end)) return false;
    const std::string_view rest = file_name.substr(0, file_name.size() - temporary_end.size());
    // Unlike owner_of_temporary, this accepts any final name: "telep.dat.4711-0.tmp" leaves
    // "telep.dat.4711-0", whose last dot is at 9, and "4711-0" parses. dot > 0 rejects names with
    // nothing before the marks.
    const std::size_t dot = rest.rfind('.');
    return dot != std::string_view::npos && dot > 0 && owner_in(rest.substr(dot + 1)).has_value();
}

std::uint64_t current_process_id() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(getpid());
#endif
}

bool process_is_running(std::uint64_t process_id) {
#ifdef _WIN32
    if (process_id == 0 || process_id > std::numeric_limits<DWORD>::max()) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process_id));
    // Access denied means the process exists but may not be queried, so it counts as running.
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exit_code = 0;
    const bool running = GetExitCodeProcess(process, &exit_code) != 0 && exit_code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    // These ids are rejected before the cast because kill with 0 or a negative id would address a
    // process group.
    if (process_id == 0 || process_id > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) {
        return false;
    }
    // A process of another user cannot be signalled but runs all the same.
    return ::kill(static_cast<pid_t>(process_id), 0) == 0 || errno == EPERM;
#endif
}

}  // namespace velora
