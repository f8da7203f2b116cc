// The run driver: one calculation run per process, from the command line to
// the result files. Returns the process exit code; never lets a standard
// exception out of its guarded span.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "runs/site_preparation.hpp"

namespace velora {

inline constexpr const char* product_name = "VELORA";
inline constexpr const char* product_version = "4.26.09";

// `arguments` holds the program path first, as the operating system gave it.
int main(const std::vector<std::string>& arguments, std::ostream& out,
         ObstacleSearch search = ObstacleSearch::indexed);

}  // namespace velora
