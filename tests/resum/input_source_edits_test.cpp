// The variant written into an input's bytes as read: its encoding, line
// breaks and everything but the changed numbers stay byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "resum/input_source_edits.hpp"

namespace velora {
namespace {

using namespace literals;

// Sets only the level change; every other field keeps its default.
SourceChange level_change(const char* id, double change_db) {
    SourceChange change;
    change.source_id = id;
    change.level_change_db = change_db;
    return change;
}

// Sets only the operating ratio; every other field keeps its default.
SourceChange ratio_change(const char* id, double ratio_pct) {
    SourceChange change;
    change.source_id = id;
    change.ratio_pct = ratio_pct;
    return change;
}

// A four-line input whose third line is the given source line, each line ending with line_end, so
// a case can vary the encoding and line breaks of the whole file.
std::string site(const std::string& source_line, const std::string& line_end) {
    return "# Proba telep" + line_end + "ZEPT E1 10 4 0 0 10 0 10 10 0 10" + line_end + source_line +
           line_end + "ZVIP V1 50 50 4" + line_end;
}

TEST(InputSourceEdits, KeepTheEncodingAndTheLineBreaks) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string text;
        std::vector<SourceChange> changes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Windows-1250, CR LF, a letter of its own before the numbers",
         site("ZPOF P\xF5 20 0 1,5 98,5 80 # \xE1ll", "\r\n"), {level_change("P\xF5", -6)},
         site("ZPOF P\xF5 20 0 1,5 92,5 80 # \xE1ll", "\r\n")},
        {"UTF-8 without a mark, two-byte letters before the numbers, LF",
         site("ZPOF P\xC5\x91 20 0 1.5 98.50 80", "\n"), {ratio_change("P\xF5", 37.5)},
         site("ZPOF P\xC5\x91 20 0 1.5 98.50 37.5", "\n")},
        {"UTF-8 with a mark, a character beyond the code page, lone CR",
         bom + site("ZPOF P\xF0\x9F\x98\x80 20 0 1 90 80", "\r"), {level_change("P?", 3.25)},
         bom + site("ZPOF P\xF0\x9F\x98\x80 20 0 1 93,25 80", "\r")},
        {"the mark on the source's own line", bom + "ZPOF P1 20 0 1 90\r\nZVIP V1 50 50 4\r\n",
         {ratio_change("P1", 50)}, bom + "ZPOF P1 20 0 1 90 50\r\nZVIP V1 50 50 4\r\n"},
    };
    for (const Case& c : cases) {
        // Every case must plan without refusal; the comparison after it shows that only the
        // numbers change and every other byte stays as it was.
        const InputEditPlan plan = plan_source_edits(c.text, "/nincs/ilyen/site.inp", c.changes);
        EXPECT_TRUE(plan.refusals.empty()) << c.name << ": " << (plan.refusals.empty() ? "" : plan.refusals[0]);
        EXPECT_EQ(apply_input_edits(c.text, plan.edits), c.expected) << c.name;
        // `column` counts from the start of the edit's line (npos + 1 is 0);
        // an appended ratio stands on the line end itself.
        for (const InputTextEdit& edit : plan.edits) {
            // Looking back from at − 1 rather than at means that an edit sitting on a line's end
            // finds the break before that line and not its own terminator.
            const std::size_t before = edit.at - 1;
            const std::size_t line_start =
                std::max(c.text.rfind('\n', before) + 1, c.text.rfind('\r', before) + 1);
            EXPECT_EQ(edit.at - edit.column, line_start) << c.name;
        }
    }
}

TEST(InputSourceEdits, RefusalsInTheSystemsCodePage) {
    // The level of 190 raised by 4 gives the 194 named in the first refusal, and P9 does not occur
    // in the input at all.
    const std::string text = site("ZPOF P1 20 0 1 190 80", "\r\n");
    const InputEditPlan plan =
        plan_source_edits(text, "/nincs/ilyen/site.inp", {level_change("P1", 4), ratio_change("P9", 10)});
    // Both changes are refused, so nothing is left to edit.
    EXPECT_TRUE(plan.edits.empty());
    ASSERT_EQ(plan.refusals.size(), 2u);
    // The expected texts pass through the _w literal, so the messages are compared in that
    // encoding.
    EXPECT_EQ(plan.refusals[0], std::string("A(z) 'P1' forrás hangteljesítményszintje a változtatással (194) "
                                            "kiesne a 0 és 194 dB közötti tartományból."_w));
    EXPECT_EQ(plan.refusals[1], std::string("A(z) 'P9' forrás nem szerepel a bemenetben."_w));
}

}  // namespace
}  // namespace velora
