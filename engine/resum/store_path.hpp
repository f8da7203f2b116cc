// Where a contribution run keeps its store beside the input. Nothing here
// throws but std::bad_alloc.
#pragma once

#include <string>

#include "resum/contribution_store.hpp"

namespace velora {

// "telep.contrib" for the grid, "telep-vip.contrib" for the observation
// points.
std::string contribution_store_path(const std::string& input_path, StoreMode mode);

}  // namespace velora
