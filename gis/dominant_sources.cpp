/*
 * Writes a point layer that marks, at each grid receptor, the source delivering the most energy
 * and its share in percent. The energies come from the contribution store beside the input, read
 * record by record in receptor order. The layer is written only when that store exists and was
 * made by a rech run of the same input over the same receptor count. The function returns whether
 * the layer was written.
 */
#include "gis/dominant_sources.hpp"

#include <filesystem>

#include <ogrsf_frmts.h>

#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "resum/source_factors.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "gis/gdal_support.hpp"
#include "model/receptor_layout.hpp"

namespace velora {
using namespace literals;

namespace {

std::string failure_text() {
    return std::string(std::string_view("A meghatározó források rétege nem írható"_w));
}

}  // namespace

std::optional<DominantSource> dominant_source(const StoreHeader& header,
                                              const ReceiverRecord& record) {
    // Each record holds slot_count energies per source; only each source's first slot, at s *
    // slots, enters the sums.
    const std::size_t slots = header.slot_count;
    double total = 0.0;
    double most = 0.0;
    std::optional<std::size_t> leader;
    for (std::size_t s = 0; s < header.sources.size(); ++s) {
        const StoredSource& source = header.sources[s];
        // A source the run skipped counts neither toward the total nor as the leader.
        if (source.skipped_by_run) continue;
        const double delivered = scaled_energy(entered_factor(source), record.energies[s * slots]);
        total += delivered;
        // The strict > keeps the first of equal sources as the leader, and a source delivering 0
        // never leads.
        if (delivered > most) {
            most = delivered;
            leader = s;
        }
    }
    // Without positive energy there is no point; for example, deliveries 3 and 1 give source 0
    // with 75 %.
    if (!leader || !(total > 0.0)) return std::nullopt;
    return DominantSource{*leader, 100.0 * most / total};
}

bool write_dominant_source_layer(GDALDataset& package, const GisSite& site,
                                 const OGRSpatialReference& reference, std::ostream& out) {
    const std::string path = path_with_ext(site.input_path, result_suffix::contribution_store);
    std::error_code missing;
    // The error_code overload does not throw; a missing store is not an error and returns false
    // without a message.
    if (!std::filesystem::is_regular_file(path, missing)) return false;
    ContributionStoreReader store(path);
    const StoreHeader& header = store.header();
    const Model& model = site.model;
    // input_hash ties the store to this exact input, and the receptor count ties it to the grid
    // walked below.
    if (header.mode != StoreMode::rech || header.input_hash != model.input_hash ||
        header.receiver_count != model.grid.receptor_count) {
        out << "FIGYELEM: a(z) '"_w << std::filesystem::path(path).filename().string()
            << "' nem ennek a bemenetnek a receptorhálós futásából készült, a meghatározó "
               "források rétege nem készül el."_w;
        end_line(out);
        return false;
    }

    CPLStringList options;
    options.SetNameValue("IDENTIFIER", "Meghatározó zajforrás");
    OGRLayer* layer = package.CreateLayer(dominant_source_layer_name,
                                          const_cast<OGRSpatialReference*>(&reference), wkbPoint,
                                          options.List());
    if (layer == nullptr) gdal_failure(failure_text());
    for (const auto& [name, type] : {std::pair{"forras", OFTString}, std::pair{"reszarany_szazalek", OFTReal}}) {
        OGRFieldDefn field(name, type);
        if (layer->CreateField(&field) != OGRERR_NONE) gdal_failure(failure_text());
    }
    const ReceptorLayout layout = receptor_layout(model.grid);
    const double f = site.coord_factor;
    ReceiverRecord record;
    // Records run row by row; for example, with 10 columns, record 23 is row 2, column 3.
    for (std::uint64_t i = 0; store.next(record); ++i) {
        const std::optional<DominantSource> dominant = dominant_source(header, record);
        if (!dominant) continue;
        const Point at = layout.position(i / model.grid.columns, i % model.grid.columns);
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetField("forras", utf8(header.sources[dominant->source].id).c_str());
        feature.SetField("reszarany_szazalek", dominant->share_pct);
        // Scaled by coord_factor into the file coordinates, the same ones choose_crs decides the
        // reference system on.
        feature.SetGeometryDirectly(new OGRPoint(f * at.x, f * at.y));
        if (layer->CreateFeature(&feature) != OGRERR_NONE) gdal_failure(failure_text());
    }
    return true;
}

}  // namespace velora
