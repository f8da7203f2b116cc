// A site as the re-summing commands need it: the input read by the engine's
// reader and prepared as far as the result writers look (observation point
// heights, the grid's centre). Throws VLError with the reader's message for
// a faulty input.
#pragma once

#include <string>

#include "model/model.hpp"

namespace velora {

Model read_contrib_model(const std::string& input_path);

}  // namespace velora
