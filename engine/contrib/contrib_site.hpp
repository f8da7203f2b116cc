// A site as the re-summing commands need it: the input read by the engine's
// reader and prepared as far as the result writers look (observation point
// heights, the grid's centre), and its contribution stores, which must
// belong to the same geometry. Throws VLError: the reader's message for a
// faulty input, a sentence naming what changed for a store of another
// geometry, the store's own message for a cut or foreign file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contrib/contribution_store.hpp"
#include "model/model.hpp"

namespace velora {

// Where a contribution run of `mode` keeps its store: "telep.contrib" for
// the grid, "telep-vip.contrib" for the observation points.
std::string contribution_store_path(const std::string& input_path, StoreMode mode);

Model read_contrib_model(const std::string& input_path);

// The receivers a run of `mode` has on the model: observation points, or
// every receptor of the whole grid.
std::uint64_t receiver_count(const Model& model, StoreMode mode);

// Refuses a store whose geometry is not the model's, naming the sources
// added or removed, else the changed number of receivers, else saying that
// the geometry changed; and a store of the other mode or band setting.
void check_store_matches(const Model& model, const StoreHeader& header, const std::string& store_path);

struct OpenedStore {
    std::string path;
    std::unique_ptr<ContributionStoreReader> reader;
};

// Every store beside the input (the grid's first), opened and checked
// against the model; refuses when there is none.
std::vector<OpenedStore> open_site_stores(const Model& model, const std::string& input_path);

}  // namespace velora
