// Comparison with reviewed golden files. With VELORA_UPDATE_GOLDEN=1 in the
// environment the files are rewritten instead, for review in the diff.
#pragma once

#include <string>

namespace velora::testing {

// Returns "" when `actual` equals the golden file's bytes, else a short
// description of the first difference.
std::string compare_with_golden(const std::string& golden_name, const std::string& actual);

}  // namespace velora::testing
