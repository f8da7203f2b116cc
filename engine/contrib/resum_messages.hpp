// How the re-summing commands end on the console: a refusal as "HIBA: " and
// its reason, then what was not done, exit code 1; and the warning that a
// store was made from other source levels than the input's now. Nothing
// here throws.
#pragma once

#include <ostream>
#include <string_view>

#include "model/model.hpp"
#include "resum/contribution_store.hpp"

namespace velora {

inline constexpr int resum_refused = 1;

int refuse_resum(std::string_view problem, std::string_view closing, std::ostream& out);

// A store keeps the entered levels and ratios of its run: after an edit of
// them in the input, results are relative to the store's, not the input's.
void warn_if_levels_edited(const Model& model, const StoreHeader& header, std::string_view store_path,
                           std::ostream& out);

}  // namespace velora
