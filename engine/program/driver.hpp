// The run driver: one calculation run per process, from the command line to
// the result files. Returns the process exit code; never lets a standard
// exception out of its guarded span.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velora {

inline constexpr const char* product_name = "VELORA";
inline constexpr const char* product_version = "4.26.09";

// How a run finds the obstacles, faces and vegetation near a path. The
// plain way visits every one of them for every path; it gives the same bytes
// as the index and stays only so that tests can prove that.
enum class ObstacleSearch { indexed, plain };

// `arguments` holds the program path first, as the operating system gave it.
int main(const std::vector<std::string>& arguments, std::ostream& out,
         ObstacleSearch search = ObstacleSearch::indexed);

}  // namespace velora
