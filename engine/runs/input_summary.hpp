// The report of the processed input, printed before any calculation and by
// the error path when a run stops before it appeared. Does not throw.
#pragma once

#include <ostream>

#include "model/model.hpp"

namespace velora {

void print_input_summary(const Model& model, std::ostream& out);

}  // namespace velora
