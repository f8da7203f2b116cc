// The contribution stores beside an input, opened for a re-sum: each must
// be the run its name says and belong to the site's geometry. Throws
// VLError: the store's own message for a cut or foreign file, the checks'
// for a store of another site, and one naming both stores when there is
// none.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "resum/contribution_store.hpp"

namespace velora {

struct OpenedStore {
    std::string path;
    std::unique_ptr<ContributionStoreReader> reader;
};

// Every store beside the input (the grid's first), opened and checked
// against the model; refuses when there is none.
std::vector<OpenedStore> open_site_stores(const Model& model, const std::string& input_path);

}  // namespace velora
