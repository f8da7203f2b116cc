// geometry_hash: the input hash that a variant of the same site shares,
// because only source levels and operating ratios differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/read_input.hpp"

namespace velora {
namespace {

using testing::read_input_text;
using testing::repeat;

// One line of every source command, with a level and a ratio each where the
// command has them, and the elements they stand on.
const std::vector<std::string> site_lines = {
    "ZPRN Győr-ipartelep",
    "ZTAM igen 0,5",
    "ZEPT E1 10 4 0 0 10 0 10 10 0 10",
    "ZFAL W1 0 20 10 20 3 0",
    "ZPOF P1 20 0 1,5 90 80",
    "ZPFI P1 0 0:0;90:-3",
    "ZPOF P2 20 5 1 OA" + repeat("80", 9) + " 40",
    "ZVOF R1 0 30 10 30 0,5 80 2 60",
    "ZVFF A1 3 30 0 40 0 40 10 0 70 50",
    "ZFFF F1 E1 2 1 2 2,5 3 85 OZ" + repeat("30", 9) + " 70",
    "ZVIP V1 50 50 4",
};

// Ends every line with "\n", the last one included.
std::string site_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The site with line `index` replaced (or removed when `line` is empty).
std::string edited(std::size_t index, const std::string& line) {
    std::vector<std::string> lines = site_lines;
    if (line.empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    else lines[index] = line;
    return site_text(lines);
}

struct Hashes {
    std::uint64_t input = 0;
    std::uint64_t geometry = 0;
};

// `included` is the text served for an included file. A read error fails the expectation, but the
// hashes are still returned.
Hashes hashes_of(const std::string& text, const std::string& included = {}) {
    const testing::ReadInput read = read_input_text(text, RunMode::vip, included);
    EXPECT_EQ(read.error, "") << text;
    return {read.model.input_hash, read.model.geometry_hash};
}

struct EditCase {
    const char* what;
    std::string text;
};

// Changing only level or ratio words, or leaving P1's ratio out, must keep the geometry hash while
// changing the input hash.
TEST(GeometryHash, LevelsAndRatiosLeaveItAsItIs) {
    const Hashes reference = hashes_of(site_text(site_lines));
    const std::vector<EditCase> cases = {
        {"point source level", edited(4, "ZPOF P1 20 0 1,5 93,5 80")},
        {"point source ratio", edited(4, "ZPOF P1 20 0 1,5 90 25")},
        {"point source ratio left out", edited(4, "ZPOF P1 20 0 1,5 90")},
        {"point source band levels", edited(6, "ZPOF P2 20 5 1 OA" + repeat("80", 8) + " 71 40")},
        {"line source level and ratio", edited(7, "ZVOF R1 0 30 10 30 0,5 77 2 100")},
        {"area source level", edited(8, "ZVFF A1 3 30 0 40 0 40 10 0 66 50")},
        {"area source ratio", edited(8, "ZVFF A1 3 30 0 40 0 40 10 0 70 0")},
        {"facade source level and ratio",
         edited(9, "ZFFF F1 E1 2 1 2 2,5 3 81 OZ" + repeat("30", 9) + " 10")},
    };
    for (const EditCase& edit : cases) {
        const Hashes changed = hashes_of(edit.text);
        EXPECT_EQ(changed.geometry, reference.geometry) << edit.what;
        EXPECT_NE(changed.input, reference.input) << edit.what;
    }
}

// Every other change moves the geometry hash: a double space between tokens, the spectrum prefix,
// a single level replacing a spectrum, the old line-source form, an element size, a facade
// reduction spectrum (it is no level), and the order of sources.
TEST(GeometryHash, EverythingElseChangesIt) {
    const Hashes reference = hashes_of(site_text(site_lines));
    std::vector<std::string> added = site_lines;
    // P3 goes in before the directivity line at index 5.
    added.insert(added.begin() + 5, "ZPOF P3 25 0 1,5 90 80");
    std::vector<std::string> swapped = site_lines;
    // Swaps P2 and R1.
    std::swap(swapped[6], swapped[7]);
    const std::vector<EditCase> cases = {
        {"project name", edited(0, "ZPRN Győr-telep")},
        {"ground setting", edited(1, "ZTAM igen 0,6")},
        {"building corner", edited(2, "ZEPT E1 10 4 0 0 11 0 10 10 0 10")},
        {"wall height", edited(3, "ZFAL W1 0 20 10 20 4 0")},
        {"point source x", edited(4, "ZPOF P1 21 0 1,5 90 80")},
        {"point source height", edited(4, "ZPOF P1 20 0 2 90 80")},
        {"point source spacing", edited(4, "ZPOF P1 20  0 1,5 90 80")},
        {"directivity", edited(5, "ZPFI P1 0 0:0;90:-4")},
        {"source id", edited(6, "ZPOF P9 20 5 1 OA" + repeat("80", 9) + " 40")},
        {"spectrum form", edited(6, "ZPOF P2 20 5 1 OZ" + repeat("80", 9) + " 40")},
        {"single level for a spectrum", edited(6, "ZPOF P2 20 5 1 89 40")},
        {"line source multiple reflection", edited(7, "ZVOF R1 0 30 10 30 0,5 80 3 60")},
        {"line source of the old form", edited(7, "ZVOF R1 0 30 10 30 0,5 80 7,5 2")},
        {"area source element size", edited(8, "ZVFF A1 3 30 0 40 0 40 10 0 70 50 2")},
        {"facade sound reduction", edited(9, "ZFFF F1 E1 2 1 2 2,5 3 85 OZ" + repeat("30", 8) + " 31 70")},
        {"facade size", edited(9, "ZFFF F1 E1 2 1 2 2,5 4 85 OZ" + repeat("30", 9) + " 70")},
        {"observation point", edited(10, "ZVIP V1 50 51 4")},
        {"source removed", edited(6, "")},
        {"source added", site_text(added)},
        {"sources in another order", site_text(swapped)},
    };
    for (const EditCase& edit : cases) {
        EXPECT_NE(hashes_of(edit.text).geometry, reference.geometry) << edit.what;
    }
}

TEST(GeometryHash, CommentsAndIncludedFilesCountAsForTheInputHash) {
    const std::string site = site_text(site_lines);
    const Hashes reference = hashes_of(site);

    // Comment lines, blank lines and a trailing comment change neither hash.
    const Hashes commented = hashes_of("# változat A\n\n" + site + "   # vége\n\n");
    EXPECT_EQ(commented.input, reference.input);
    EXPECT_EQ(commented.geometry, reference.geometry);

    // The sources moved into an included file, where the same line runs.
    const std::string head = site_text({site_lines.begin(), site_lines.begin() + 4});
    const std::string sources = site_text({site_lines.begin() + 4, site_lines.end()});
    const Hashes included = hashes_of(head + "ZINC inc.inp\n", sources);
    EXPECT_EQ(included.input, reference.input);
    EXPECT_EQ(included.geometry, reference.geometry);

    // A louder P1 inside the included file changes only the input hash.
    const std::string louder = site_text({"ZPOF P1 20 0 1,5 95 80"}) +
                               site_text({site_lines.begin() + 5, site_lines.end()});
    const Hashes louder_included = hashes_of(head + "ZINC inc.inp\n", louder);
    EXPECT_NE(louder_included.input, reference.input);
    EXPECT_EQ(louder_included.geometry, reference.geometry);

    // Moving P1 by 1 m in Y inside the included file changes the geometry hash.
    const std::string moved = site_text({"ZPOF P1 20 1 1,5 90 80"}) +
                              site_text({site_lines.begin() + 5, site_lines.end()});
    EXPECT_NE(hashes_of(head + "ZINC inc.inp\n", moved).geometry, reference.geometry);
}

}  // namespace
}  // namespace velora
