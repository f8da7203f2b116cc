#include "runs/input_summary.hpp"

namespace velora {

// The report's blocks arrive together with obstacle and source preparation,
// whose prepared values it shows.
void print_input_summary(const Model&, std::ostream&) {}

}  // namespace velora
