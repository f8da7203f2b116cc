// Which source dominates each receptor of the grid, from the contribution
// store a grid run with velora4-contrib kept beside the input: one point per
// receptor that has a level, with the entered source that delivers most of
// it and its share. Throws VLError when the store or the layer cannot be
// read or written.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "gis/gis_site.hpp"
#include "resum/contribution_store.hpp"

class GDALDataset;
class OGRSpatialReference;

namespace velora {

inline constexpr const char* dominant_source_layer_name = "meghatarozo_forras";

struct DominantSource {
    std::size_t source = 0;  // index into the store's sources
    double share_pct = 0.0;  // of the receptor's A-weighted energy
};

// The source that delivers most of the receiver's A-weighted energy as the
// run had it (its kept energy at its entered operating ratio; a source the
// run skipped delivers nothing); none when nothing reaches the receiver.
// Ties go to the source entered first.
std::optional<DominantSource> dominant_source(const StoreHeader& header,
                                              const ReceiverRecord& record);

// Writes the layer when the grid store beside the input belongs to this very
// input; says on `out` why it writes none when a store is there but of
// another input or another kind. False when no layer was written.
bool write_dominant_source_layer(GDALDataset& package, const GisSite& site,
                                 const OGRSpatialReference& reference, std::ostream& out);

}  // namespace velora
