/*
 * Opens the contribution stores beside an input, grid store first, then the observation store. An
 * absent file is skipped. A present one is opened, its header's mode is compared with the mode its
 * path was built for, and it is checked against the model before joining the list. Only when
 * neither exists does it refuse.
 */
#include "resum/site_stores.hpp"

#include <filesystem>

#include "common/file_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "resum/store_check.hpp"
#include "resum/store_path.hpp"

namespace velora {
using namespace literals;

std::vector<OpenedStore> open_site_stores(const Model& model, const std::string& input_path) {
    std::vector<OpenedStore> stores;
    for (const StoreMode mode : {StoreMode::rech, StoreMode::vip}) {
        const std::string path = contribution_store_path(input_path, mode);
        std::error_code error;
        // An error while testing existence counts as absent, since exists with an error code
        // reports false then.
        if (!std::filesystem::exists(path, error)) continue;
        auto reader = std::make_unique<ContributionStoreReader>(path);
        if (reader->header().mode != mode) {
            throw VLError(cat({shown_file_name(path), " nem a nevének megfelelő futás tára"_w}));
        }
        check_store_matches(model, reader->header(), path);
        stores.push_back({path, std::move(reader)});
    }
    if (stores.empty()) {
        throw VLError(cat({"nincs hozzájárulási tár a bemenet mellett ("_w,
                           shown_file_name(contribution_store_path(input_path, StoreMode::rech)), ", ",
                           shown_file_name(contribution_store_path(input_path, StoreMode::vip)),
                           "); futtassa előbb a velora4-contrib programot"_w}));
    }
    return stores;
}

}  // namespace velora
