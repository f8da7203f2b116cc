/*
 * Writes and reads the binary contribution store, which holds a header of run settings and entered
 * sources, then one fixed-size record per receiver, then an end mark with the receiver count. The
 * writer puts the header in its constructor, takes records through append, and closes with commit,
 * which refuses unless exactly receiver_count records arrived. The reader checks the whole header,
 * and checks that the file's size fits the declared records and tail, before next hands out
 * records in order or seek jumps to one.
 */
#include "resum/contribution_store.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace {

// put and get move values to and from the file as their raw bytes, so this check is what keeps the
// stated byte order true.
static_assert(std::endian::native == std::endian::little,
              "the store is written in the machine's own byte order, which must be little-endian");

// The first mark opens every store ahead of its version. The end mark follows the last record, so
// a file without its tail is recognised.
constexpr std::array<char, 8> magic = {'V', 'L', '4', 'C', 'T', 'R', 'B', '\x1A'};
constexpr std::array<char, 8> end_mark = {'V', 'L', '4', 'C', 'V', 'E', 'G', 'E'};

// Writes the value's own bytes without conversion. A failure stays in the stream's state until the
// caller checks it.
template <typename T>
void put(std::ostream& file, T value) {
    file.write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool get(std::ifstream& file, T& value) {
    return static_cast<bool>(file.read(reinterpret_cast<char*>(&value), sizeof value));
}

VLError store_error(const std::string& path, std::string_view why) {
    return VLError(cat({"A(z) \""_w, path, "\" hozzájárulás-tár "_w, std::string(why)}));
}

// The engine's kinds only: any other number was not written by this program.
bool is_source_kind(std::int32_t kind) {
    switch (static_cast<SourceKind>(kind)) {
        case SourceKind::point:
        case SourceKind::line:
        case SourceKind::line_element:
        case SourceKind::facade:
        case SourceKind::area:
            return true;
    }
    return false;
}

// One receiver's record is its totals plus every source's energies, eight bytes each. In band mode
// with 3 sources that is (32 + 32·3)·8 = 1024 bytes.
std::uint64_t record_bytes(const StoreHeader& header) {
    const std::uint64_t slots = header.slot_count;
    return (slots + slots * header.sources.size()) * sizeof(double);
}

}  // namespace

ContributionStoreWriter::ContributionStoreWriter(std::string final_path, const StoreHeader& header)
    : final_path_(std::move(final_path)), whole_file_(final_path_), file_(whole_file_.stream()),
      header_(header) {
    if (!whole_file_.is_open()) throw store_error(final_path_, "nem írható!"_w);
    // The layout is: mark, version, mode and band flag as one byte each, slot count, both hashes,
    // and source count. Then, per source, come id length, id bytes, kind, level, ratio and skipped
    // flag, and finally the receiver count. The reader takes exactly this order.
    file_.write(magic.data(), magic.size());
    put(file_, contribution_store_version);
    put(file_, static_cast<std::uint8_t>(header.mode));
    put(file_, static_cast<std::uint8_t>(header.band_mode ? 1 : 0));
    put(file_, header.slot_count);
    put(file_, header.geometry_hash);
    put(file_, header.input_hash);
    put(file_, static_cast<std::uint32_t>(header.sources.size()));
    for (const StoredSource& source : header.sources) {
        put(file_, static_cast<std::uint32_t>(source.id.size()));
        file_.write(source.id.data(), static_cast<std::streamsize>(source.id.size()));
        put(file_, static_cast<std::int32_t>(source.kind));
        put(file_, source.entered_level_db);
        put(file_, source.entered_ratio_pct);
        put(file_, static_cast<std::uint8_t>(source.skipped_by_run ? 1 : 0));
    }
    put(file_, header.receiver_count);
    // One check after all the writes is enough, because a stream's failure state stays set once
    // raised.
    if (!file_) throw store_error(final_path_, "nem írható!"_w);
}

ContributionStoreWriter::~ContributionStoreWriter() = default;

// The arrays must hold slot_count and slot_count × sources doubles. Nothing here checks their size
// or the stream.
void ContributionStoreWriter::append(const double* totals, const double* energies) {
    const std::size_t slots = header_.slot_count;
    file_.write(reinterpret_cast<const char*>(totals), static_cast<std::streamsize>(slots * sizeof(double)));
    file_.write(reinterpret_cast<const char*>(energies),
                static_cast<std::streamsize>(slots * header_.sources.size() * sizeof(double)));
    ++written_;
}

void ContributionStoreWriter::commit() {
    // A record count other than the header's would fail the reader's exact-size check, so commit
    // throws before the file is committed.
    if (written_ != header_.receiver_count) {
        throw store_error(final_path_, "hiányos, nem menthető!"_w);
    }
    file_.write(end_mark.data(), end_mark.size());
    put(file_, written_);
    if (!whole_file_.commit()) throw store_error(final_path_, "nem írható!"_w);
}

ContributionStoreReader::ContributionStoreReader(const std::string& path) : path_(path) {
    file_.open(path, std::ios::binary);
    if (!file_) throw store_error(path, "nem olvasható!"_w);
    std::array<char, 8> mark{};
    if (!file_.read(mark.data(), mark.size()) || mark != magic) {
        throw store_error(path, "nem a VELORA hozzájárulás-tára!"_w);
    }
    std::uint32_t version = 0;
    std::uint8_t mode = 0;
    std::uint8_t band_mode = 0;
    std::uint32_t source_count = 0;
    // The version is compared as soon as it is read, so a store of another version gets its own
    // message instead of failing on a different layout.
    bool ok = get(file_, version);
    if (ok && version != contribution_store_version) {
        throw store_error(path, "más programváltozattal készült, futtassa újra a számítást!"_w);
    }
    ok = ok && get(file_, mode) && get(file_, band_mode) && get(file_, header_.slot_count) &&
         get(file_, header_.geometry_hash) && get(file_, header_.input_hash) && get(file_, source_count);
    // The slot count must agree with the band flag, 32 in band mode and 1 otherwise, so record
    // sizes rest on known values only.
    ok = ok && (mode == 1 || mode == 2) && band_mode <= 1 &&
         header_.slot_count == (band_mode ? 32u : 1u);
    header_.mode = static_cast<StoreMode>(mode);
    header_.band_mode = band_mode == 1;
    // A source record is at least this long: no count can claim more
    // sources than the file has bytes for.
    constexpr std::uint64_t least_source_bytes = 4 + 4 + 8 + 4 + 1;
    std::error_code size_error;
    const std::uint64_t file_bytes = std::filesystem::file_size(path, size_error);
    ok = ok && !size_error && std::uint64_t{source_count} * least_source_bytes <= file_bytes;
    for (std::uint32_t i = 0; ok && i < source_count; ++i) {
        StoredSource source;
        std::uint32_t id_bytes = 0;
        std::int32_t kind = 0;
        std::uint8_t skipped = 0;
        // An id longer than the whole file is impossible, and this bound keeps resize from
        // allocating for such a length.
        ok = get(file_, id_bytes) && id_bytes <= file_bytes;
        if (!ok) break;
        source.id.resize(id_bytes);
        ok = static_cast<bool>(file_.read(source.id.data(), id_bytes)) && get(file_, kind) &&
             get(file_, source.entered_level_db) && get(file_, source.entered_ratio_pct) &&
             get(file_, skipped) && skipped <= 1;
        // A readable layout with an unknown kind counts as a foreign file, not a damaged one.
        if (ok && !is_source_kind(kind)) throw store_error(path, "nem a VELORA hozzájárulás-tára!"_w);
        source.kind = static_cast<SourceKind>(kind);
        source.skipped_by_run = skipped == 1;
        header_.sources.push_back(std::move(source));
    }
    ok = ok && get(file_, header_.receiver_count);
    if (!ok) throw store_error(path, "sérült vagy csonka!"_w);
    // The records and the end mark must fill the rest exactly: a store cut
    // short by a full disk or a stopped copy never passes for a whole one.
    const auto records_start = static_cast<std::uint64_t>(file_.tellg());
    const std::uint64_t per_record = record_bytes(header_);
    const std::uint64_t tail = end_mark.size() + sizeof(std::uint64_t);
    // The division confirms that receiver_count × per_record fits in the remaining bytes before
    // that product is formed, so it cannot overflow. For example, 1 slot, 2 sources and 100
    // receivers give 24-byte records and require exactly records_start + 2400 + 16 bytes.
    const bool fits = per_record == 0 || header_.receiver_count <= (file_bytes - records_start) / per_record;
    if (!fits || records_start + header_.receiver_count * per_record + tail != file_bytes) {
        throw store_error(path, "sérült vagy csonka!"_w);
    }
    file_.seekg(static_cast<std::streamoff>(records_start + header_.receiver_count * per_record));
    std::array<char, 8> closing{};
    std::uint64_t count = 0;
    if (!file_.read(closing.data(), closing.size()) || closing != end_mark || !get(file_, count) ||
        count != header_.receiver_count) {
        throw store_error(path, "sérült vagy csonka!"_w);
    }
    // The end mark was read only to check it; the stream goes back to the first record, where next
    // starts.
    file_.seekg(static_cast<std::streamoff>(records_start));
    records_start_ = records_start;
}

void ContributionStoreReader::seek(std::uint64_t receiver) {
    // receiver_count itself is allowed; it leaves nothing to read, and next then returns false.
    if (receiver > header_.receiver_count) throw std::out_of_range("receiver beyond the store");
    // This clears end-of-file or failure flags left by earlier reads, which would otherwise make
    // seekg do nothing.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(records_start_ + receiver * record_bytes(header_)));
    read_ = receiver;
}

bool ContributionStoreReader::next(ReceiverRecord& record) {
    if (read_ == header_.receiver_count) return false;
    const std::size_t slots = header_.slot_count;
    record.totals.resize(slots);
    record.energies.resize(slots * header_.sources.size());
    file_.read(reinterpret_cast<char*>(record.totals.data()),
               static_cast<std::streamsize>(slots * sizeof(double)));
    file_.read(reinterpret_cast<char*>(record.energies.data()),
               static_cast<std::streamsize>(record.energies.size() * sizeof(double)));
    // A short read throws instead of handing back a partly filled record.
    if (!file_) throw store_error(path_, "sérült vagy csonka!"_w);
    ++read_;
    return true;
}

}  // namespace velora
