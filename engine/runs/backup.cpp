/*
 * Serialises a grid run's receptor points and its index into two binary files, and reads them back
 * for a resume. Integers are stored least significant byte first; doubles are stored as their raw
 * in-memory bytes in host order. Each data record holds x, y, absolute height, a done flag as 1.0
 * or 0.0, then the point's slot values. The index holds three 8-byte fields. Writers go through
 * replace_file and throw; readers catch every std::exception and answer false after an INFO line.
 */
#include "runs/backup.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/whole_file.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace {

// Three 8-byte fields: worker count, write time, input hash.
constexpr std::size_t index_size = 24;

void put_u64(unsigned char* at, std::uint64_t value) {
    // Byte i holds bits 8i to 8i+7, so the layout does not depend on host byte order: 0x0102 is
    // stored as 02 01 followed by six zeros.
    for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t get_u64(const unsigned char* at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return value;
}

void put_double(std::vector<unsigned char>& bytes, double value) {
    unsigned char raw[sizeof(double)];
    // memcpy copies the representation without breaking aliasing rules; the byte order is whatever
    // the host uses.
    std::memcpy(raw, &value, sizeof raw);
    bytes.insert(bytes.end(), raw, raw + sizeof raw);
}

double get_double(const unsigned char* at) {
    double value = 0.0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Readers see the old file or the new one, never a torn one.
void replace_file(const std::string& path, const std::vector<unsigned char>& bytes,
                  std::string_view tag, std::string_view cannot_open, std::string_view cannot_write) {
    // A failed open throws before anything is written. A failed commit throws afterwards. The tag
    // and message together name which of the two files failed.
    WholeFileWriter file(path);
    if (!file.is_open()) throw VLError(cat({tag, cannot_open, path}));
    file.stream().write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.commit()) throw VLError(cat({tag, cannot_write, path}));
}

void info_line(std::ostream& out, std::string_view text, std::string_view detail) {
    out << text << detail;
    end_line(out);
}

}  // namespace

std::size_t backup_record_size(std::size_t slot_count) {
    // x, y, height and the done flag, then one double per slot: with 32 slots a record is (4 + 32)
    // × 8 = 288 bytes.
    return (4 + slot_count) * sizeof(double);
}

void write_backup_data(const std::string& path, const GridResults& grid, std::size_t final_points,
                       const std::vector<bool>& restored) {
    std::vector<unsigned char> bytes;
    bytes.reserve(grid.points.size() * backup_record_size(grid.slot_count));
    for (std::size_t i = 0; i < grid.points.size(); ++i) {
        const ReceptorPoint& point = grid.points[i];
        // A point a worker may still be writing is recorded as not done and
        // without values, so it is calculated again after a resume.
        const bool done = i < final_points ? point.done : restored[i];
        put_double(bytes, point.position.x);
        put_double(bytes, point.position.y);
        put_double(bytes, point.abs_height);
        // The flag is a double so every field is 8 bytes wide; read_backup_data accepts a point
        // only when it reads exactly 1.0.
        put_double(bytes, done ? 1.0 : 0.0);
        for (std::size_t k = 0; k < grid.slot_count; ++k) {
            // An unfinished point's slots are written as zeros, so no half-written value reaches
            // the file.
            put_double(bytes, done ? grid.slots[i * grid.slot_count + k] : 0.0);
        }
    }
    replace_file(path, bytes, "##3: ", "Nem sikerült megnyitni a backup adat fájlt: "_w,
                 "Hiba történt a backup adat fájl írása közben: "_w);
}

void write_backup_index(const std::string& path, const BackupIndex& index) {
    std::vector<unsigned char> bytes(index_size);
    put_u64(bytes.data(), index.worker_count);
    // The signed time is stored through its unsigned bit pattern; read_backup_index casts it back,
    // so negative values survive.
    put_u64(bytes.data() + 8, static_cast<std::uint64_t>(index.written_ns));
    put_u64(bytes.data() + 16, index.input_hash);
    replace_file(path, bytes, "##1: ", "Nem sikerült megnyitni a backup index fájlt: "_w,
                 "Hiba történt a backup index fájl írása közben: "_w);
}

bool read_backup_index(const std::string& path, BackupIndex& index, std::ostream& out) {
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            info_line(out, "INFO: A backup index fájl nem nyitható meg: "_w, path);
            return false;
        }
        unsigned char bytes[index_size] = {};
        file.read(reinterpret_cast<char*>(bytes), index_size);
        // Only bad() counts as failure here: a short read sets eof and fail, and that case is
        // handled through gcount below.
        if (file.bad()) {
            info_line(out, "INFO: Hiba történt a backup index fájl olvasása közben: "_w, path);
            return false;
        }
        // A short file fills only the fields it reaches.
        const auto read = static_cast<std::size_t>(file.gcount());
        // For example, a 20-byte file sets worker_count and written_ns and leaves input_hash as
        // the caller had it.
        if (read >= 8) index.worker_count = get_u64(bytes);
        if (read >= 16) index.written_ns = static_cast<std::int64_t>(get_u64(bytes + 8));
        if (read >= 24) index.input_hash = get_u64(bytes + 16);
        return true;
    } catch (const std::exception& error) {
        info_line(out, "INFO: A backup index fájl nem olvasható, emiatt a számítás elölről kezdődik: "_w,
                  error.what());
        return false;
    }
}

bool read_backup_data(const std::string& path, GridResults& grid, std::ostream& out) {
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            info_line(out, "INFO: A backup adat fájl nem nyitható meg: "_w, path);
            return false;
        }
        // With 10 000 points and one slot, the file must be exactly 10 000 × 40 = 400 000 bytes.
        const std::size_t record_size = backup_record_size(grid.slot_count);
        std::error_code size_error;
        // The error-code overload turns an unreadable size into a mismatch instead of an
        // exception.
        const std::uintmax_t size = std::filesystem::file_size(path, size_error);
        // Only a file that matches the grid record for record is trusted.
        if (size_error || size != grid.points.size() * record_size) {
            info_line(out, "INFO: A backup dat fájl nem olvasható, emiatt a számítás elölről kezdődik: "_w,
                      "a fájl mérete nem egyezik a receptorháló pontjainak számával"_w);
            return false;
        }
        std::vector<unsigned char> record(record_size);
        for (std::size_t i = 0; i < grid.points.size(); ++i) {
            file.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record_size));
            if (!file) {
                info_line(out, "INFO: Hiba történt a backup adat fájl olvasása közben: "_w, path);
                // Points restored from earlier records would otherwise stay done; clearing every
                // flag makes the whole grid start afresh, matching the false return.
                for (ReceptorPoint& point : grid.points) point.done = false;
                return false;
            }
            // A record not marked done leaves that point's position, height and slots as the
            // caller set them.
            if (get_double(record.data() + 24) != 1.0) continue;
            ReceptorPoint& point = grid.points[i];
            // Position and height are also taken from the file for finished points, not just their
            // slot values.
            point.position = {get_double(record.data()), get_double(record.data() + 8)};
            point.abs_height = get_double(record.data() + 16);
            point.done = true;
            for (std::size_t k = 0; k < grid.slot_count; ++k) {
                grid.slots[i * grid.slot_count + k] = get_double(record.data() + 32 + 8 * k);
            }
        }
        return true;
    } catch (const std::exception& error) {
        info_line(out, "INFO: A backup dat fájl nem olvasható, emiatt a számítás elölről kezdődik: "_w,
                  error.what());
        return false;
    }
}

}  // namespace velora
