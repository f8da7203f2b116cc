// Whether a contribution store belongs to a site: the same geometry, the
// same mode's receivers and the same band setting. Throws VLError with a
// sentence naming what changed for a store of another geometry.
#pragma once

#include <cstdint>
#include <string>

#include "model/model.hpp"
#include "resum/contribution_store.hpp"

namespace velora {

// The receivers a run of `mode` has on the model: observation points, or
// every receptor of the whole grid.
std::uint64_t receiver_count(const Model& model, StoreMode mode);

// Refuses a store whose geometry is not the model's, naming the sources
// added or removed, else the changed number of receivers, else saying that
// the geometry changed; and a store of the other mode or band setting.
void check_store_matches(const Model& model, const StoreHeader& header, const std::string& store_path);

}  // namespace velora
