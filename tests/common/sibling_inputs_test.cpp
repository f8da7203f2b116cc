#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/sibling_inputs.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

TEST(SiblingInputs, OnlyAnInputNamedLikeOurResultsOwnsThem) {
    struct Case {
        std::string beside;     // one file beside "telep.inp"
        std::string qualifier;
        bool owns;
    };
    const std::vector<Case> cases = {
        {"telep-B.inp", "-B", true},
        {"TELEP-b.INP", "-B", true},            // Windows compares names so
        {"telep-B", "-B", true},                // no extension: "telep-B.dat" too
        {"telep-vazlat.txt", "-vazlat", true},  // any extension but a result's
        {"telep-B.x.inp", "-B", false},         // writes "telep-B.x.dat"
        {"telep-Bx.inp", "-B", false},
        {"telep-B.vdat", "-B", false},          // a result, not an input
        {"telep-B.dat", "-B", false},
        {"telep-B-zajterkep.png", "-B", false},
        {"telep-vip.out", "-vip", false},        // the run log of "telep.inp" itself
        {"masik-B.inp", "-B", false},
        {"telep-nappal.inp", "-B", false},
        {"telep.txt", "", false},               // the plain results are ours
    };
    for (const Case& c : cases) {
        const testing::TempDir dir;
        dir.write("telep.inp", "");
        dir.write(c.beside, "");
        const std::string input = (dir.path() / "telep.inp").string();
        const std::optional<std::string> owner = sibling_input_owning(input, c.qualifier);
        EXPECT_EQ(owner.has_value(), c.owns) << c.beside;
        if (owner) {
            EXPECT_EQ(*owner, (dir.path() / c.beside).string());
        }
    }
}

TEST(SiblingInputs, AnInputGivenWithoutAFolderLooksInTheWorkingFolder) {
    EXPECT_FALSE(sibling_input_owning("velora-nincs-ilyen-bemenet.inp", "-B"));
}

}  // namespace
}  // namespace velora
