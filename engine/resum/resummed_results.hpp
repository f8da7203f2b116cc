// Re-summed energies of every receiver of a store, and their result files
// in the engine's own formats, through the engine's own writers, so that a
// variant that changes nothing writes the engine's bytes. Throws VLError: a
// store that is cut short (the store's message), a file that cannot be
// written (the writers' "##5"-"##7" messages, with what was begun removed).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "resum/contribution_store.hpp"
#include "resum/source_factors.hpp"

namespace velora {

// Receivers × slot_count energies, slot 0 the A-weighted one, as energy.
struct ResummedEnergies {
    std::vector<double> energies;
    std::size_t slot_count = 1;
};

// Reads every record of `reader` once and re-sums it for each factor set;
// one result per set, in their order.
std::vector<ResummedEnergies> resum_store(ContributionStoreReader& reader,
                                          const std::vector<SourceFactors>& factor_sets);

// Writes the ".vdat", or the ".dat" and ".mxc", of the store's mode beside
// the input under `qualifier`, with the writers' console lines.
void write_resummed_results(const Model& model, const std::string& input_path, StoreMode mode,
                            const std::string& qualifier, const ResummedEnergies& result,
                            std::ostream& out);

// Removes what a command began and could not finish, so that its results
// are whole or absent, as the engine's are. Throws nothing.
void remove_begun_files(const std::vector<std::string>& paths);

}  // namespace velora
