// The variant and period CSV files: what users write in either code page
// and either decimal sign reads alike, and every faulty line is refused with
// the file and the line named.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "resum/source_changes.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::TempDir;
using testing::to_windows1250;

// The same text as users' editors save it.
struct Saving {
    // What the saving is called in failure output.
    const char* what;
    // Turns the UTF-8 test text into the bytes one editor would save.
    std::function<std::string(const std::string&)> bytes_of;
};

// Each LF becomes CR LF and any other byte is kept, so an existing CR stays: the "\r\n" after the
// periods header becomes "\r\r\n", and the reader must still take it alike.
std::string with_crlf(const std::string& text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n') converted += "\r\n";
        else converted.push_back(c);
    }
    return converted;
}

// Every reading and refusal test runs through all four, so results may depend on neither the code
// page, nor the byte-order mark, nor the line breaks.
const std::vector<Saving> savings = {
    {"UTF-8", [](const std::string& utf8) { return utf8; }},
    {"UTF-8 with mark", [](const std::string& utf8) { return "\xEF\xBB\xBF" + utf8; }},
    {"Windows-1250", [](const std::string& utf8) { return to_windows1250(utf8); }},
    {"Windows-1250, CR LF", [](const std::string& utf8) { return with_crlf(to_windows1250(utf8)); }},
};

// Both decimal signs, blanks around fields, empty fields, "ki" in any case,
// an accented id, empty lines and a header in other letter case.
const std::string variant_utf8 =
    "\n"
    "Forras;VALTOZAS_DB;mukodesi_arany \n"
    "KOMPR1;-6;\n"
    "UT1;ki;\n"
    "\n"
    "ÚT2 ; -2,5 ;\t50,5 \n"
    "P1;+1.5;0\n"
    "P2;;100\n"
    "P3;KI;\n"
    "P4;;\n";

TEST(VariantCsv, ReadsAlikeInEveryCodePage) {
    // Reading of the text above: "ki" in any case sets the off flag and leaves the level empty; an
    // empty field gives nullopt; "+1.5" and "-2,5" both parse; blanks and tabs around fields are
    // dropped; empty lines, even before the header, are skipped. The accented id goes through the
    // _w literal, so the reader evidently hands ids back in that encoding whatever the file's own.
    const std::vector<SourceChange> expected = {
        {"KOMPR1", -6.0, false, std::nullopt},
        {"UT1", std::nullopt, true, std::nullopt},
        {std::string("ÚT2"_w), -2.5, false, 50.5},
        {"P1", 1.5, false, 0.0},
        {"P2", std::nullopt, false, 100.0},
        {"P3", std::nullopt, true, std::nullopt},
        {"P4", std::nullopt, false, std::nullopt},
    };
    TempDir dir;
    for (const Saving& saving : savings) {
        // The same file name is overwritten for each saving.
        const std::string path = dir.write("valtozat.csv", saving.bytes_of(variant_utf8)).string();
        EXPECT_EQ(read_variant_csv(path), expected) << saving.what;
    }
}

// A period cell with a "dB" suffix in any case, blanks allowed, is a level; a bare number is a
// ratio; an empty cell is neither. "0dB" and "0" therefore read differently.
const std::string periods_utf8 =
    "forras;nappal;este;ejjel\r\n"
    "UT1;0dB;-2,5dB;-8dB\n"
    "KOMPR1;100;50;0\n"
    "ŐR1; -3 dB ; 12.5 ; \n"
    "P2;1DB;;+2,25 db\n";

TEST(PeriodsCsv, ReadsAlikeInEveryCodePage) {
    // PeriodCell holds the ratio first and the level second; at most one is set.
    const auto ratio = [](double pct) { return PeriodCell{pct, std::nullopt}; };
    const auto level = [](double db) { return PeriodCell{std::nullopt, db}; };
    const std::vector<PeriodRow> expected = {
        {"UT1", {level(0.0), level(-2.5), level(-8.0)}},
        {"KOMPR1", {ratio(100.0), ratio(50.0), ratio(0.0)}},
        {std::string("ŐR1"_w), {level(-3.0), ratio(12.5), PeriodCell{}}},
        {"P2", {level(1.0), PeriodCell{}, level(2.25)}},
    };
    TempDir dir;
    for (const Saving& saving : savings) {
        const std::string path = dir.write("szakaszok.csv", saving.bytes_of(periods_utf8)).string();
        EXPECT_EQ(read_periods_csv(path), expected) << saving.what;
    }
}

enum class Reader { variant, periods };

struct Refusal {
    const char* what;
    Reader reader;
    std::string utf8;
    // After 'A(z) "<path>" fájl', UTF-8.
    std::string message_end;
};

// Returns the thrown message, or "(accepted)" when nothing is thrown, so an accepted bad file
// fails the comparison with a readable value.
std::string refusal_of(Reader reader, const std::string& path) {
    try {
        if (reader == Reader::variant) read_variant_csv(path);
        else read_periods_csv(path);
    } catch (const VLError& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(SourceChangesCsv, RefusesFaultyLinesNamingFileAndLine) {
    const std::string variant_header = "forras;valtozas_db;mukodesi_arany\n";
    const std::string periods_header = "forras;nappal;este;ejjel\n";
    const std::string range = ", a várt tartomány 0 és 100 között van, kérem javítsa!";
    const std::vector<Refusal> cases = {
        {"no header at all", Reader::variant, "\n\n",
         " fájlban nincs fejléc, a várt fejléc: forras;valtozas_db;mukodesi_arany, kérem javítsa!"},
        {"header of the other file", Reader::variant, periods_header + "P1;-6;\n",
         " fájl 1. sorában nem a várt fejléc áll (a várt: forras;valtozas_db;mukodesi_arany), "
         "kérem javítsa!"},
        {"data before the header", Reader::periods, "\nP1;1;2;3\n" + periods_header,
         " fájl 2. sorában nem a várt fejléc áll (a várt: forras;nappal;este;ejjel), kérem javítsa!"},
        {"field missing", Reader::variant, variant_header + "P1;-6\n",
         " fájl 2. sorában 2 mező áll, a várt 3, kérem javítsa!"},
        {"field too many", Reader::periods, periods_header + "\nP1;1;2;3;\n",
         " fájl 3. sorában 5 mező áll, a várt 4, kérem javítsa!"},
        {"level not a number", Reader::variant, variant_header + "P1;hat;\n",
         " fájl 2. sorában hibás a(z) valtozas_db mező (hat), kérem javítsa!"},
        {"level with a unit", Reader::variant, variant_header + "P1;-6dB;\n",
         " fájl 2. sorában hibás a(z) valtozas_db mező (-6dB), kérem javítsa!"},
        {"ratio above 100", Reader::variant, variant_header + "P1;;100,5\n",
         " fájl 2. sorában hibás a(z) mukodesi_arany mező (100,5)" + range},
        {"ratio below 0", Reader::variant, variant_header + "P1;;-0.1\n",
         " fájl 2. sorában hibás a(z) mukodesi_arany mező (-0.1)" + range},
        {"empty id", Reader::variant, variant_header + " ;-6;\n",
         " fájl 2. sorában hiányzik a forrásazonosító, kérem javítsa!"},
        {"id twice", Reader::variant, variant_header + "P1;-6;\nP2;;\n\nP1;;50\n",
         " fájl 5. sorában a(z) \"P1\" forrás már szerepelt a 2. sorban, kérem javítsa!"},
        {"period ratio above 100", Reader::periods, periods_header + "P1;101;;\n",
         " fájl 2. sorában hibás a(z) nappal mező (101)" + range},
        {"period level without number", Reader::periods, periods_header + "P1;;dB;\n",
         " fájl 2. sorában hibás a(z) este mező (dB), kérem javítsa!"},
        {"period level not a number", Reader::periods, periods_header + "P1;;;-x dB\n",
         " fájl 2. sorában hibás a(z) ejjel mező (-x dB), kérem javítsa!"},
        {"switching off is a variant's word", Reader::periods, periods_header + "P1;ki;;\n",
         " fájl 2. sorában hibás a(z) nappal mező (ki), kérem javítsa!"},
        {"period id twice", Reader::periods, periods_header + "ŐR1;1;2;3\nŐR1;1;2;3\n",
         " fájl 3. sorában a(z) \"ŐR1\" forrás már szerepelt a 2. sorban, kérem javítsa!"},
    };
    TempDir dir;
    for (const Refusal& refusal : cases) {
        for (const Saving& saving : savings) {
            // The file is saved in each way, yet the expected message is always built in UTF-8 and
            // converted to Windows-1250, path included, so messages do not follow the file's
            // encoding.
            const std::string path = dir.write("hibas.csv", saving.bytes_of(refusal.utf8)).string();
            EXPECT_EQ(refusal_of(refusal.reader, path),
                      to_windows1250("A(z) \"" + path + "\"" + refusal.message_end))
                << refusal.what << ", " << saving.what;
        }
    }
}

// A missing path and a directory both give the same unreadable-file message, from either reader.
TEST(SourceChangesCsv, RefusesFilesThatCannotBeRead) {
    TempDir dir;
    const std::string missing = (dir.path() / "nincs.csv").string();
    EXPECT_EQ(refusal_of(Reader::variant, missing),
              to_windows1250("Nem olvasható a(z) \"" + missing + "\" fájl."));
    const std::string folder = dir.path().string();
    EXPECT_EQ(refusal_of(Reader::periods, folder),
              to_windows1250("Nem olvasható a(z) \"" + folder + "\" fájl."));
}

}  // namespace
}  // namespace velora
