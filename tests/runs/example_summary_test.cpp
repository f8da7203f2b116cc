// The processed input of the bundled examples as the user sees it before any
// calculation ("alapkiir" stops right after the report).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/golden.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

TEST(Examples, InputSummaryMatchesTheReviewedReport) {
    for (const std::string name : {"gyor-ipartelep", "zenekar-savos"}) {
        const auto result = testing::run_velora4(
            {std::string(VELORA_EXAMPLES) + "/" + name + ".inp", "rech", "alapkiir"});
        EXPECT_EQ(result.exit_code, 0) << name;
        EXPECT_EQ(testing::compare_with_golden("examples/" + name + "-alapkiir.out", result.out), "");
    }
}

}  // namespace
}  // namespace velora

namespace velora {
namespace {

// The whole observation-point report and result file of the example site,
// reviewed for plausibility: no level above its source, levels falling with
// distance.
TEST(Examples, ObservationPointRunMatchesTheReviewedReport) {
    testing::TempDir dir;
    for (const char* name : {"gyor-ipartelep.inp", "gyor-ipartelep-epuletek.inp"}) {
        std::filesystem::copy_file(std::string(VELORA_EXAMPLES) + "/" + name, dir.path() / name);
    }
    const auto result = testing::run_velora4({(dir.path() / "gyor-ipartelep.inp").string(), "vip"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(testing::compare_with_golden("examples/gyor-ipartelep-vip.out", result.out), "");
    EXPECT_EQ(testing::compare_with_golden("examples/gyor-ipartelep.vdat",
                                           testing::read_file(dir.path() / "gyor-ipartelep.vdat")),
              "");
}

}  // namespace
}  // namespace velora
