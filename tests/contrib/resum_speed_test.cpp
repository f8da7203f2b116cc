// How long a town-sized grid takes to re-sum, on one thread, from a store on
// disk: 39 254 receptors and 150 sources. Disabled in the regular runs; run
// it with --gtest_also_run_disabled_tests --gtest_filter='*ResumSpeed*'.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "resum/resummed_results.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

// Builds a store of 39 254 receptors by 150 point sources, then times opening it and one re-sum.
// The time is printed, and the test fails above one second.
TEST(ResumSpeed, DISABLED_TownGridOnOneThread) {
    constexpr std::uint64_t receptors = 39'254;
    constexpr std::size_t source_count = 150;
    testing::TempDir dir;
    const std::string path = (dir.path() / "varos.contrib").string();
    StoreHeader header;
    header.mode = StoreMode::rech;
    header.receiver_count = receptors;
    for (std::size_t s = 0; s < source_count; ++s) {
        // The values follow the order of StoredSource's members. Every source is alike, so only
        // the number of sources shapes the work.
        header.sources.push_back({"S" + std::to_string(s), SourceKind::point, 90.0, 100.0f, false});
    }
    {
        ContributionStoreWriter writer(path, header);
        std::vector<double> energies(source_count);
        for (std::uint64_t r = 0; r < receptors; ++r) {
            double total = 0.0;
            // Receptor r gets energy r+s+1 from source s, never zero, and its total is their sum.
            // For example, receptor 0 has 1 to 150 and a total of 11325.
            for (std::size_t s = 0; s < source_count; ++s) total += energies[s] = double(r + s + 1);
            writer.append(&total, energies.data());
        }
        // The store is committed before the timing starts, so writing it is not measured.
        writer.commit();
    }
    std::vector<SourceChange> changes;
    // Every third source, 50 in all (0, 3, … 147), is changed.
    for (std::size_t s = 0; s < source_count; s += 3) changes.push_back({"S" + std::to_string(s), -3.0, false, 50.0});

    const auto start = std::chrono::steady_clock::now();
    ContributionStoreReader reader(path);
    const std::vector<ResummedEnergies> results =
        resum_store(reader, {source_factors(reader.header().sources, changes)});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "re-sum of " << receptors << " receptors x " << source_count << " sources: " << seconds
              << " s (" << std::filesystem::file_size(path) / 1e6 << " MB store)\n";
    EXPECT_EQ(results.front().energies.size(), receptors);
    EXPECT_LT(seconds, 1.0);
}

}  // namespace
}  // namespace velora
