// What a variant's re-sum costs on a town-sized grid, on one thread, from a
// store on disk: a store of RECEPTORS x SOURCES is written into a temporary
// folder, then a third of the sources get another level and ratio and the
// whole store is re-summed as velora4-contrib --valtozat and the workbench
// do. Prints the figures; checks nothing (the target: well under a second).
//
//   resum_store [RECEPTORS [SOURCES]]      default 39 254 x 150
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resum/contribution_store.hpp"
#include "resum/resummed_results.hpp"
#include "resum/source_factors.hpp"

namespace {

std::uint64_t argument(int argc, char** argv, int index, std::uint64_t fallback) {
    if (argc <= index) return fallback;
    const long long value = std::atoll(argv[index]);
    return value > 0 ? std::uint64_t(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velora;
    const std::uint64_t receptors = argument(argc, argv, 1, 39'254);
    const std::size_t source_count = argument(argc, argv, 2, 150);
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velora-resum-bench-" + std::to_string(receptors));
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "varos.contrib").string();

    StoreHeader header;
    header.mode = StoreMode::rech;
    header.receiver_count = receptors;
    for (std::size_t s = 0; s < source_count; ++s) {
        header.sources.push_back({"S" + std::to_string(s), SourceKind::point, 90.0, 100.0f, false});
    }
    {
        ContributionStoreWriter writer(path, header);
        std::vector<double> energies(source_count);
        for (std::uint64_t r = 0; r < receptors; ++r) {
            double total = 0.0;
            for (std::size_t s = 0; s < source_count; ++s) total += energies[s] = double(r + s + 1);
            writer.append(&total, energies.data());
        }
        writer.commit();
    }
    std::vector<SourceChange> changes;
    for (std::size_t s = 0; s < source_count; s += 3) changes.push_back({"S" + std::to_string(s), -3.0, false, 50.0});

    const auto start = std::chrono::steady_clock::now();
    ContributionStoreReader reader(path);
    const std::vector<ResummedEnergies> results =
        resum_store(reader, {source_factors(reader.header().sources, changes)});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double megabytes = double(std::filesystem::file_size(path)) / 1e6;
    std::printf("re-sum of %llu receptors x %zu sources: %.3f s on one thread (%.1f MB store, %zu receptors re-summed)\n",
                static_cast<unsigned long long>(receptors), source_count, seconds, megabytes,
                results.front().energies.size());
    std::filesystem::remove_all(folder, error);
    return 0;
}
