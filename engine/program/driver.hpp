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

class RunCompanion;

// `arguments` holds the program path first, as the operating system gave it.
// A `companion` observes the run and keeps no backups of it (see
// program/run_companion.hpp); the console and result files stay the same.
int main(const std::vector<std::string>& arguments, std::ostream& out,
         ObstacleSearch search = ObstacleSearch::indexed, RunCompanion* companion = nullptr);

}  // namespace velora
