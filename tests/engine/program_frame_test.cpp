// How every program's process ends on what its body lets escape.
#include <gtest/gtest.h>

#include <iostream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostics/program_frame.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
namespace {

// Exit code and captured stderr of one run_program_frame call.
struct Ended {
    int exit_code = 0;
    std::string err;
};

// Swaps std::cerr onto a string stream and saves std::cout's flags and locale, then restores all
// three, so the frame's stream changes do not leak into later tests; with_arguments false passes
// argc 0 and a null argv.
Ended run_frame(const ProgramEnds& ends, const ProgramBody& body, bool with_arguments = true) {
    std::string program = "velora4-proba";
    // Null-terminated like the argv that main receives.
    char* argv[] = {program.data(), nullptr};
    std::ostringstream err;
    std::streambuf* const original = std::cerr.rdbuf(err.rdbuf());
    // The frame sets the engine's number format on standard output for good.
    const std::ios_base::fmtflags flags = std::cout.flags();
    const std::locale locale = std::cout.getloc();
    const int exit_code = with_arguments ? run_program_frame(1, argv, ends, body)
                                         : run_program_frame(0, nullptr, ends, body);
    // Restored before err goes out of scope, so std::cerr is never left writing into a destroyed
    // buffer.
    std::cerr.rdbuf(original);
    std::cout.flags(flags);
    std::cout.imbue(locale);
    return {exit_code, err.str()};
}

TEST(ProgramFrame, EachEscapeEndsAsTheProgramSays) {
    // The defaults answer VLError with "KRITIKUS HIBA: " and exit 4, and an unknown throw with
    // exit 5.
    const ProgramEnds engine;  // velora4, velora4-draft
    const ProgramEnds contrib{.vl_error = EscapedErrorEnd{"HIBA: ", 1}, .unknown_exception_code = 5};
    const ProgramEnds merge{.vl_error = EscapedErrorEnd{"STOP HIBA: ", 3}, .unknown_exception_code = 4};
    struct Case {
        const char* name;
        const ProgramEnds& ends;
        ProgramBody body;
        int exit_code;
        std::string err;
    };
    // The body's return value passes through, ProcessExit carries its own code and prints nothing,
    // a std::exception is "KRITIKUS HIBA" with exit 4 even where VLError ends differently, and a
    // thrown non-exception gets the fixed text and unknown_exception_code.
    const std::vector<Case> cases = {
        {"the body's own code", engine, [](const auto&) { return 2; }, 2, ""},
        {"ProcessExit", merge, [](const auto&) -> int { throw ProcessExit{1}; }, 1, ""},
        {"VLError, engine", engine, [](const auto&) -> int { throw VLError("rossz"); }, 4,
         "KRITIKUS HIBA: rossz\n"},
        {"VLError, contrib", contrib, [](const auto&) -> int { throw VLError("rossz"); }, 1,
         "HIBA: rossz\n"},
        {"VLError, merge", merge, [](const auto&) -> int { throw VLError("rossz"); }, 3,
         "STOP HIBA: rossz\n"},
        {"standard", contrib, [](const auto&) -> int { throw std::out_of_range("stoi"); }, 4,
         "KRITIKUS HIBA: stoi\n"},
        {"unknown, engine", engine, [](const auto&) -> int { throw 7; }, 5,
         "KRITIKUS HIBA: Ismeretlen exception.\n"},
        {"unknown, merge", merge, [](const auto&) -> int { throw 7; }, 4,
         "KRITIKUS HIBA: Ismeretlen exception.\n"},
    };
    for (const Case& c : cases) {
        const Ended ended = run_frame(c.ends, c.body);
        EXPECT_EQ(ended.exit_code, c.exit_code) << c.name;
        EXPECT_EQ(ended.err, c.err) << c.name;
    }
}

TEST(ProgramFrame, TheBodyGetsEveryArgumentOrNoneRuns) {
    std::vector<std::string> seen;
    // The body receives every argv entry as a string, the program name included.
    const Ended ran = run_frame({}, [&](const std::vector<std::string>& arguments) {
        seen = arguments;
        return 0;
    });
    EXPECT_EQ(ran.exit_code, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"velora4-proba"});

    bool called = false;
    // With argc 0 the body is never called; the frame reports on stderr and exits with 1.
    const Ended refused = run_frame(
        {}, [&](const auto&) {
            called = true;
            return 0;
        },
        false);
    EXPECT_FALSE(called);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.err.starts_with("HIBA: ")) << refused.err;
    EXPECT_TRUE(refused.err.ends_with(" argumentumok.\n")) << refused.err;
}

}  // namespace
}  // namespace velora
