// The warnings of reading and preparation, kept in the model with their
// input lines. Nothing here throws except on allocation failure.
#pragma once

#include <string_view>

#include "diagnostics/input_location.hpp"
#include "model/model.hpp"

namespace velora {

// Keeps a warning with the line it belongs to. `printed` is the text as the
// console shows it; the blanks and line breaks around it are not kept.
void keep_warning(Model& model, InputLocation origin, std::string_view printed);

}  // namespace velora
