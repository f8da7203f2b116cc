/*
 * Builds the store's path from the input path: the observation-point suffix for a vip run, the
 * grid suffix otherwise.
 */
#include "resum/store_path.hpp"

#include "common/result_names.hpp"

namespace velora {

std::string contribution_store_path(const std::string& input_path, StoreMode mode) {
    return path_with_ext(input_path, mode == StoreMode::vip ? result_suffix::contribution_points_store
                                                          : result_suffix::contribution_store);
}

}  // namespace velora
