// The draft's result names: the input's own with the "-vazlat" qualifier.
// Throws VLError when another input beside this one ("telep-vazlat.inp")
// would have its exact results under those very names, so that the draft
// never writes over results it did not make.
#pragma once

#include <string>

namespace velora {

// SITE-vazlat.dat, then SITE-vazlat.mxc.
std::string draft_levels_path(const std::string& input_path);
std::string draft_extents_path(const std::string& input_path);

void check_draft_names_free(const std::string& input_path);

}  // namespace velora
