// The processed input of the bundled examples as the user sees it before any
// calculation ("alapkiir" stops right after the report).
#include <gtest/gtest.h>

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
