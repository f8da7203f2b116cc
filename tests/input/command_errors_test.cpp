// Errors of the input commands as the user meets them: the exact STOP line
// with its wrappers, and exit code 3.
#include <gtest/gtest.h>

#include "common/windows1250.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::run_velora4;
using testing::TempDir;

// The end of the output: the stop line follows whatever the run printed
// before it (a half-written echo line ends there).
std::string tail_of(const std::string& text, std::size_t length) {
    // A shorter output is returned whole, so the comparison fails and shows all of it instead of
    // substr throwing on a negative start.
    return text.size() < length ? text : text.substr(text.size() - length);
}

// option, if set, is added after the run mode; included, if set, is written as inc.inp next to the
// input.
struct ErrorCase {
    const char* title;
    std::string input;      // UTF-8 text, stored as Windows-1250 below
    std::string message;    // after "STOP HIBA ##15: ", in UTF-8
    std::string option = "";
    std::string included = "";
};

TEST(CommandErrors, EndTheRunWithTheirMessage) {
    // Prefix the reader puts before the failing command's name; an error inside an included file
    // carries it twice, once for ZINC and once for the inner command.
    const std::string wrap = "##bemenet  parancs=";
    // Errors in inc.inp also name the file in the message; the ZGFF spectrum case reports its "OA"
    // tag rather than the 95 value; the ZREC grid has 100/10+1 = 11 rows, so the highest row
    // number allowed is 10 and "0-11" fails.
    const std::vector<ErrorCase> cases = {
        {"directivity before any source", "ZPFI P1 0 0:0\n",
         wrap + "ZPFI : Nincs még megadva forrás, amihez az irányítottság rendelhető lenne!"},
        {"directivity of a line source", "ZVOF R1 0 0 10 0 1 80 2\nZPFI R1 0 0:0\n",
         wrap + "ZPFI : Hibás forrásazonosító a(z) ZPFI parancsban (R1), kérem javítsa!"},
        {"empty directivity piece", "ZPOF P1 0 0 1 90\nZPFI P1 90 0:0;;180:-10\n",
         wrap + "ZPFI : Hibás irányítottsági adatpár a(z) P1 azonosítójú pontforrásnál (), kérem javítsa!"},
        {"directivity pair without deviation", "ZPOF P1 0 0 1 90\nZPFI P1 90 0:0;180\n",
         wrap + "ZPFI : Hibás irányítottsági adatpár a(z) P1 azonosítójú pontforrásnál (180), kérem javítsa!"},
        {"line source of zero length", "ZVOF R1 650000 240000 650000 240000 1 80 2\n",
         wrap + "ZVOF : Hibás 2. végpont a(z) R1 azonosítójú vonalforrásnál (650000 240000), "
                "egybeesik az 1. végponttal, a vonalforrás hossza így nulla, kérem javítsa!"},
        {"old line source format needs 25 exactly", "ZVOF R1 0 0 10 0 1 80 24.9 3\n",
         wrap + "ZVOF : Hibás többszörös visszaverődés korrekció a(z) R1 azonosítójú vonalforrásnál "
                "(24.9), a várt tartomány 0 és 10 között van, kérem javítsa!"},
        {"area source cell of half a metre", "ZVFF A1 3 0 0 10 0 10 10 0 90 100 0.5\n",
         wrap + "ZVFF : Hibás elemméret a(z) A1 azonosítójú vízszintes felületi forrásnál (0.5), "
                "a várt tartomány 1 és 100 között van, kérem javítsa!"},
        {"barrier reduction of 95", "ZFAL W1 0 0 10 0 3 0\nZGFF W1 95\n",
         wrap + "ZGFF : Hibás hanggátlás a(z) W1 azonosítójú zajgátló falnál (95), a várt érték "
                "nagyobb, mint 0 és kisebb, mint 90, kérem javítsa!"},
        {"barrier reduction spectrum shows its tag",
         "ZFAL W1 0 0 10 0 3 0\nZGFF W1 OA 10 10 10 10 95 10 10 10 10\n",
         wrap + "ZGFF : Hibás hanggátlás a(z) W1 azonosítójú zajgátló falnál (OA), a várt érték "
                "nagyobb, mint 0 és kisebb, mint 90, kérem javítsa!"},
        {"barrier wall defined later", "ZGFF W9 25\nZFAL W9 0 0 10 0 3 0\n",
         wrap + "ZGFF : Hibás falazonosító a(z) ZGFF parancsban (W9), kérem javítsa!"},
        {"wall height without lower part", "ZFAL W1 0 0 10 0 -5 0\n",
         wrap + "ZFAL : Hiányzó alsó magasság a(z) W1 azonosítójú falnál, kérem javítsa!"},
        {"wall height without upper part", "ZFAL W1 0 0 10 0 2- 0\n",
         wrap + "ZFAL : Hiányzó magasság a(z) W1 azonosítójú falnál, kérem javítsa!"},
        {"linked wall defined later", "ZFAL W1 0 0 10 0 3 0 W2\nZFAL W2 10 0 10 10 3 0\n",
         wrap + "ZFAL : Hibás kapcsolódó falazonosító a(z) W1 azonosítójú falnál (W2), kérem javítsa!"},
        {"token after the corners", "ZEPT E1 10 3 0 0 10 0 10 10 x\n",
         wrap + "ZEPT : Hibás sarokszám a(z) E1 azonosítójú épületnél (3), a sarokpontok után még "
                "adat áll a soron, kérem javítsa!"},
        {"row range past the last row", "ZREC 100 100 10 10 1.5\n",
         wrap + "ZREC : STOP: A legnagyobb megadható receptorháló sorszám elosztott számításhoz: 10",
         "0-11"},
        {"wind direction without speed", "ZTAM igen 0.5 90\n",
         wrap + "ZTAM : Hiányzó szélsebesség a(z) ZTAM parancsban, kérem javítsa!"},
        {"backup interval of zero", "ZMIK 0\n",
         wrap + "ZMIK : Hibás mentési időköz a(z) ZMIK parancsban (0), a várt érték nagyobb, mint 0 "
                "és kisebb, mint 10000, kérem javítsa!"},
        {"point source without height", "ZPOF P1 650000 240000\n",
         wrap + "ZPOF : Hiányzó relatív magasság a(z) P1 azonosítójú pontforrásnál, kérem javítsa!"},
        {"lower-case command name", "zpof P1 0 0 1 90\n",
         wrap + "zpof : Hibás parancsnév (zpof), kérem javítsa!"},
        {"error inside an included file", "ZINC inc.inp\n",
         wrap + "ZINC : " + wrap +
             "ZPOF : Hiányzó relatív magasság a(z) P1 azonosítójú pontforrásnál, a(z) inc.inp "
             "fájlban, kérem javítsa!",
         "", "ZPOF P1 0 0\n"},
        {"unknown command in an included file", "ZINC inc.inp\n",
         wrap + "ZINC : " + wrap + "ZPOFF : Hibás parancsnév, a(z) inc.inp fájlban (ZPOFF), kérem javítsa!",
         "", "ZPOFF P1 0 0\n"},
    };
    // Each case gets its own TempDir, so an inc.inp from one case is never seen by another.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        // Stored in Windows-1250 as the program expects its input, with plain LF line ends.
        const auto input = dir.write("site.inp", testing::to_windows1250(c.input));
        if (!c.included.empty()) dir.write("inc.inp", testing::to_windows1250(c.included));
        // Always run in rech mode, so grid commands and row-range options are accepted.
        std::vector<std::string> arguments = {input.string(), "rech"};
        if (!c.option.empty()) arguments.push_back(c.option);
        const auto result = run_velora4(arguments);
        // Converted the same way, so both sides are compared as the bytes the program writes.
        const std::string stop_line = testing::to_windows1250("STOP HIBA ##15: " + c.message +
                                                  "  A program futása NEM folytatható. \n");
        EXPECT_EQ(tail_of(result.out, stop_line.size()), stop_line);
        EXPECT_EQ(result.exit_code, 3);
    }
}

TEST(CommandErrors, MissingIncludedFileNamesItsPath) {
    TempDir dir;
    // The missing included file is reported with the input's directory in front of it, not as
    // written in the ZINC line.
    const auto input = dir.write("site.inp", "ZINC nincs.inp\r\n");
    const auto result = run_velora4({input.string(), "vip"});
    const std::string path = (dir.path() / "nincs.inp").string();
    const std::string stop_line =
        testing::to_windows1250("STOP HIBA ##15: ##bemenet  parancs=ZINC : Nem elérhető a '" + path +
                    "'  bemeneti fájl.  A program futása NEM folytatható. \n");
    EXPECT_EQ(tail_of(result.out, stop_line.size()), stop_line);
    EXPECT_EQ(result.exit_code, 3);
}

}  // namespace
}  // namespace velora
