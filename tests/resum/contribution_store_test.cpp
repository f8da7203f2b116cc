// The contribution store keeps what it was given, and never lets a cut,
// foreign or newer file, or a run that did not finish, pass for a store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "diagnostics/vl_error.hpp"
#include "resum/contribution_store.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

// A scratch folder under the system temp directory, named after the object's own address so that
// two live folders never share a path; the destructor deletes it with everything inside, so no
// test sees another's files.
struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() /
               ("velora-store-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// Two sources of different kinds, so that each record holds one energy block per source; band mode
// gives 32 slots per record, otherwise one.
StoreHeader two_sources(bool band_mode) {
    StoreHeader header;
    header.mode = StoreMode::rech;
    header.band_mode = band_mode;
    header.slot_count = band_mode ? 32 : 1;
    header.geometry_hash = 0x1234'5678'9ABC'DEF0ull;
    header.input_hash = 42;
    header.sources = {{"KOMPR1", SourceKind::point, 95.5, 100.0f, false},
                      {"UT\xE1" "1", SourceKind::line, 0.0, 0.0f, true}};
    header.receiver_count = 3;
    return header;
}

// Every value is distinct and can be recomputed: receiver r gets totals[k] = 1.5·r + k and
// energies[k] = 100·r + k, with slot_count × source-count energies. In band mode, receiver 2's
// last total is 3 + 31 = 34.
std::string write_store(const fs::path& path, const StoreHeader& header) {
    ContributionStoreWriter writer(path.string(), header);
    std::vector<double> totals(header.slot_count);
    std::vector<double> energies(header.slot_count * header.sources.size());
    for (std::uint64_t r = 0; r < header.receiver_count; ++r) {
        for (std::size_t k = 0; k < totals.size(); ++k) totals[k] = 1.5 * double(r) + double(k);
        for (std::size_t k = 0; k < energies.size(); ++k) energies[k] = double(r) * 100.0 + double(k);
        writer.append(totals.data(), energies.data());
    }
    // Commit comes after exactly receiver_count appends; with fewer, commit throws.
    writer.commit();
    return path.string();
}

// Round trip for both layouts; temporaries_in being empty shows that commit left only the finished
// store in the folder.
TEST(ContributionStore, KeepsItsHeaderAndEveryRecord) {
    for (const bool band_mode : {false, true}) {
        TempFolder folder;
        const StoreHeader header = two_sources(band_mode);
        const std::string path = write_store(folder.path / "a.contrib", header);
        EXPECT_EQ(testing::temporaries_in(folder.path), std::vector<std::string>{});

        ContributionStoreReader reader(path);
        EXPECT_EQ(reader.header(), header);
        ReceiverRecord record;
        // next yields one record per receiver in append order and returns false once all have been
        // read.
        for (std::uint64_t r = 0; r < header.receiver_count; ++r) {
            ASSERT_TRUE(reader.next(record));
            ASSERT_EQ(record.totals.size(), header.slot_count);
            // Two sources, so the energies are twice the slot count.
            ASSERT_EQ(record.energies.size(), 2 * header.slot_count);
            EXPECT_EQ(record.totals.back(), 1.5 * double(r) + double(header.slot_count - 1));
            EXPECT_EQ(record.energies.back(), double(r) * 100.0 + double(2 * header.slot_count - 1));
        }
        EXPECT_FALSE(reader.next(record));
    }
}

// Each damaged copy is written to a second file, and only the reader's constructor is given the
// chance to refuse it, so every check below must happen on opening, before any record is read.
TEST(ContributionStore, RefusesWhatIsNotAWholeStore) {
    TempFolder folder;
    const std::string whole = write_store(folder.path / "a.contrib", two_sources(false));
    const auto size = fs::file_size(whole);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    auto refused = [&](const std::string& content) {
        const fs::path path = folder.path / "b.contrib";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        try {
            ContributionStoreReader reader(path.string());
            return false;
        } catch (const VLError&) {
            return true;
        }
    };
    EXPECT_TRUE(refused(bytes.substr(0, size - 1)));           // cut short
    EXPECT_TRUE(refused(bytes.substr(0, size - 20)));          // a record short
    EXPECT_TRUE(refused(bytes + "x"));                          // something after it
    EXPECT_TRUE(refused("VELORA\r\n" + bytes.substr(8)));      // foreign
    std::string newer = bytes;
    newer[8] = 2;                                               // a later version
    EXPECT_TRUE(refused(newer));
    std::string many = bytes;
    many[8 + 4 + 2 + 4 + 16] = '\xFF';                          // more sources than bytes
    many[8 + 4 + 2 + 4 + 16 + 3] = '\x7F';
    EXPECT_TRUE(refused(many));
    EXPECT_TRUE(refused(""));
}

// A source of a kind the engine does not have makes the file a foreign one,
// whatever else in it looks right.
TEST(ContributionStore, RefusesAnUnknownSourceKindAsForeign) {
    // The known kinds are the single bits 1 through 16; zero, a combination, a higher bit and a
    // negative value must all be refused.
    TempFolder folder;
    const std::vector<std::pair<std::int32_t, bool>> kinds = {
        {1, true}, {2, true}, {4, true}, {8, true}, {16, true},
        {0, false}, {3, false}, {5, false}, {32, false}, {-1, false},
    };
    for (const auto& [kind, known] : kinds) {
        StoreHeader header = two_sources(false);
        header.sources[1].kind = static_cast<SourceKind>(kind);
        // The writer stores any kind it is given; only the reader judges it, and the file is
        // rewritten each round.
        const std::string path = write_store(folder.path / "kind.contrib", header);
        try {
            ContributionStoreReader reader(path);
            EXPECT_TRUE(known) << kind;
            EXPECT_EQ(reader.header().sources[1].kind, header.sources[1].kind) << kind;
        } catch (const VLError& error) {
            EXPECT_FALSE(known) << kind;
            // An unknown kind must give the same message as any foreign file, found here as a
            // substring.
            EXPECT_NE(std::string(error.what()).find("nem a VELORA hozz\xE1j\xE1rul\xE1s-t\xE1ra!"),
                      std::string::npos)
                << error.what();
        }
    }
}

// Both ways of not finishing must leave the folder empty: no store and no working file.
TEST(ContributionStore, AnUnfinishedStoreLeavesNoFile) {
    TempFolder folder;
    const fs::path path = folder.path / "a.contrib";
    {
        ContributionStoreWriter writer(path.string(), two_sources(false));
        const double totals[1] = {1.0};
        const double energies[2] = {0.5, 0.5};
        writer.append(totals, energies);
        // One receiver appended out of the header's three.
        EXPECT_THROW(writer.commit(), VLError);  // two of three receivers missing
    }
    {
        ContributionStoreWriter writer(path.string(), two_sources(false));
    }  // a run that stopped
    EXPECT_TRUE(fs::is_empty(folder.path));
}

}  // namespace
}  // namespace velora
