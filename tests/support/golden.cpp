/*
 * Compares a test's output with a stored golden file under the VELORA_GOLDEN folder, or rewrites
 * that file when VELORA_UPDATE_GOLDEN is "1", and reports where the first differing byte falls.
 */
#include "support/golden.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/run_program.hpp"

namespace velora::testing {

std::string compare_with_golden(const std::string& golden_name, const std::string& actual) {
    const std::filesystem::path path = std::filesystem::path(VELORA_GOLDEN) / golden_name;
    const char* update = std::getenv("VELORA_UPDATE_GOLDEN");
    // Only the exact value "1" switches to rewriting; any other value still compares. Rewriting
    // reports no difference, so the test passes while the file is replaced.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        return "";
    }
    if (!std::filesystem::exists(path)) return "missing golden file " + path.string();
    const std::string expected = read_file(path);
    if (expected == actual) return "";
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    // Backs up to the start of the line holding the first difference. At 0 the search starts at 0
    // so that at - 1 cannot wrap. For expected "ab\ncd" and actual "ab\ncx", at is 4, the line
    // feed at 2 gives from 3, and both excerpts begin with the line "c…".
    const std::size_t line_start = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line_start == std::string::npos ? 0 : line_start + 1;
    return golden_name + " differs at byte " + std::to_string(at) + "\n expected: " +
           expected.substr(from, 160) + "\n actual:   " + actual.substr(from, 160);
}

}  // namespace velora::testing
