// The bundled example sites read as reviewed: every command's echo and the
// counts, byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "input/input_reader.hpp"
#include "support/golden.hpp"

namespace velora {
namespace {

// Reads an example file under VELORA_EXAMPLES in the given run mode and returns all the reader
// echoed. check_basic_data must also pass, so an example whose echo matches but fails the basic
// checks still fails.
std::string echo_of_example(const std::string& name, RunMode mode) {
    const std::string path = std::string(VELORA_EXAMPLES) + "/" + name;
    Model model;
    RunOptions options;
    options.run_mode = mode;
    InputCounts counts;
    std::ostringstream out;
    InputSession session{model, counts, options, out, {}};
    parse_input(session, read_input_lines(path), path, false);
    EXPECT_TRUE(check_basic_data(session));
    return out.str();
}

// An empty result from compare_with_golden means the echo matched the reviewed file byte for byte.
TEST(Examples, EchoAndCountsMatchTheReviewedFiles) {
    EXPECT_EQ(testing::compare_with_golden("examples/gyor-ipartelep.echo",
                                           echo_of_example("gyor-ipartelep.inp", RunMode::vip)),
              "");
    EXPECT_EQ(testing::compare_with_golden("examples/zenekar-savos.echo",
                                           echo_of_example("zenekar-savos.inp", RunMode::vip)),
              "");
}

}  // namespace
}  // namespace velora
