// The engine's calculations on small sites, as an engineer runs them:
// "velora4 SITE.inp vip", "velora4 SITE.inp rech" and velora4-draft (with
// its own settings, and with every second receptor and 45-degree spans).
// The reading itself is engine_input_fuzzer's; here an input the engine
// reads goes on to be computed, so that whatever geometry the bytes
// describe (rings folded on themselves, walls of no length, sources inside
// buildings, receptors on corners) every run ends with the engine's own
// message and exit code.
//
// The input is up to three files separated by lines "--8<--", as for
// engine_input_fuzzer. Sites whose pairs would take more than a moment
// under the sanitizers are left out: a large site is legal and slow, which
// is no finding.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "draft/draft_run.hpp"
#include "input/site_reading.hpp"
#include "program/driver.hpp"
#include "site_files.hpp"

namespace {

// Source-receiver pairs (barrier patches counted as both): beyond it the
// runs take seconds under the sanitizers.
constexpr std::uint64_t most_pairs = 50'000;

fuzz_support::NullBuffer null_buffer;
std::ostream null_out(&null_buffer);
std::filesystem::path folder;

// What the runs before left (results, backups) would change what the next
// input's runs do: every input starts in an empty folder.
void empty_folder() {
    std::error_code ignored;
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        left.push_back(entry.path());
    }
    for (const std::filesystem::path& path : left) std::filesystem::remove_all(path, ignored);
}

// A loaded barrier radiates a patch of about a square metre each, and
// every patch is first loaded from its sources' elements; the plan read
// here holds neither yet.
double barrier_patches(const velora::Model& model) {
    double patches = 0.0;
    for (const velora::Obstacle& wall : model.obstacles) {
        if (!wall.is_wall || wall.load_source_id.empty() || wall.corners.size() < 2) continue;
        const double length_m = std::hypot(wall.corners[1].x - wall.corners[0].x,
                                           wall.corners[1].y - wall.corners[0].y);
        patches += std::ceil(length_m) * std::ceil(std::max(wall.top, 0.0));
    }
    return patches;
}

bool small_enough(const velora::Model& model) {
    const auto receivers =
        static_cast<double>(model.grid.receptor_count + model.observation_points.size());
    const auto records = static_cast<double>(model.sources.size());
    const double patches = barrier_patches(model);
    const double pairs = (records + patches) * receivers + patches * records;
    // A grid walks its receptors even with no source to sum.
    const double most = static_cast<double>(most_pairs);
    return pairs <= most && receivers <= most;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = std::filesystem::temp_directory_path() /
             ("velora4-fuzz-runs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::cout.rdbuf(&null_buffer);
    std::cerr.rdbuf(&null_buffer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    empty_folder();
    const std::string site = fuzz_support::write_site_files(
        folder, std::string_view(reinterpret_cast<const char*>(data), size)).string();

    velora::SiteReadOptions options;
    options.mode = velora::RunMode::rech;
    options.report_missing_data = false;
    options.preparation = velora::SitePreparation::plan;
    const velora::SiteReading reading = velora::read_site_file(site, options);
    if (!reading.usable() || !small_enough(reading.model)) return 0;

    velora::main({"velora4", site, "vip"}, null_out);
    velora::main({"velora4", site, "rech", "--cpu=1"}, null_out);
    velora::run_draft({"velora4-draft", site, "--cpu=1"}, null_out);
    velora::run_draft({"velora4-draft", site, "--cpu=1", "--lepes=2", "--szog-fok=45"}, null_out);
    return 0;
}
