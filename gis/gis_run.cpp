/*
 * Runs the map job for one read site, from the checks to the commits. It refuses a draft whose
 * result names another input owns, reads and checks the grid levels, and warns about drafts and
 * about results older than an input. It then builds the raster, chooses the reference system, and
 * refuses any output name that is part of the input or a folder. Each output gets an OutputFile
 * and is written into its temporary path; only after all are written is each committed in turn and
 * its final name printed. A throw before the commits leaves every earlier output as it was,
 * because uncommitted OutputFiles remove their temporary files.
 */
#include "gis/gis_run.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/sibling_inputs.hpp"
#include "common/text_encoding.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "gis/band_polygons.hpp"
#include "gis/crs_choice.hpp"
#include "gis/dominant_sources.hpp"
#include "gis/eu_palette.hpp"
#include "gis/gdal_support.hpp"
#include "gis/geotiff_output.hpp"
#include "gis/gis_site.hpp"
#include "gis/grid_levels.hpp"
#include "gis/layer_style.hpp"
#include "gis/map_raster.hpp"
#include "gis/site_layers.hpp"

namespace velora {
using namespace literals;

namespace fs = std::filesystem;

namespace {

// Results older than the input may belong to what the input was before.
void warn_if_results_older(const GisSite& site, std::ostream& out) {
    std::error_code error;
    const fs::file_time_type results = fs::last_write_time(
        path_with_ext(site.input_path, result_suffix::grid_levels, site.qualifier), error);
    // When the results' time cannot be read, the check is skipped without a warning.
    if (error) return;
    for (const std::string& input : site.model.input_files) {
        const fs::file_time_type changed = fs::last_write_time(input, error);
        // An input whose time cannot be read is passed over; the first newer one warns once and
        // ends the check.
        if (!error && changed > results) {
            out << "FIGYELEM: a(z) '"_w << shown_file_name(input)
                << "' újabb, mint a receptorháló eredménye; ha azóta módosult, futtassa újra a "
                   "számítást (rech)!"_w;
            end_line(out);
            return;
        }
    }
}

// An input may include a file of any name; the map never writes over it.
// A folder in a file's place would stop the renames halfway, with some
// files new and some old, so it stops the run before anything is written.
void refuse_unwritable_name(const GisSite& site, const std::string& output_path) {
    for (const std::string& input : site.model.input_files) {
        if (same_file(input, output_path)) {
            throw VLError(cat({"A(z) '", shown_file_name(output_path),
                               "' a bemenet része, nem írható felül; nevezze át!"_w}));
        }
    }
    std::error_code error;
    // A missing path gives false here, so a first run passes.
    if (fs::is_directory(output_path, error)) {
        throw VLError(cat({"A(z) '", shown_file_name(output_path),
                           "' egy mappa neve, a fájl nem írható a helyére."_w}));
    }
}

void write_band_package(const std::string& path, const GisSite& site, const MapRaster& raster,
                        const BandLevels& levels, const OGRSpatialReference& reference,
                        std::ostream& out) {
    DatasetPtr package = create_dataset_or_fail("GPKG", path, 0, 0, 0, GDT_Unknown, nullptr);
    // One transaction: the file is written once, not once per feature.
    if (package->StartTransaction() != OGRERR_NONE) {
        gdal_failure(std::string(std::string_view("A GeoPackage nem írható"_w)));
    }
    write_band_layer(*package, raster, levels, reference);
    write_site_layers(*package, site, reference);
    // The contribution store holds the exact run's shares; beside a draft's
    // bands they would pass for the draft's own.
    if (site.qualifier.empty() && write_dominant_source_layer(*package, site, reference, out)) {
        out << "A meghatározó források rétege: "_w << dominant_source_layer_name;
        end_line(out);
    }
    write_band_style(*package, noise_bands(levels));
    // Committed before close_or_fail, which then checks what closing writes to disk.
    if (package->CommitTransaction() != OGRERR_NONE) {
        gdal_failure(std::string(std::string_view("A GeoPackage nem írható"_w)));
    }
    close_or_fail(std::move(package), std::string(std::string_view("A GeoPackage nem írható"_w)));
}

// Written whole into the temporary file; committed by the caller.
void write_text_file(const OutputFile& file, const std::string& content) {
    // Binary, so the CR LF line ends of the colour table reach the file unchanged.
    std::ofstream text(file.temporary_path(), std::ios::binary | std::ios::trunc);
    text << content;
    text.close();
    // Checked after close, so errors of the final flush count too.
    if (text.fail()) {
        throw VLError(cat({"A(z) '", shown_file_name(file.final_path()), "' fájl nem írható."_w}));
    }
}

}  // namespace

std::string geotiff_path(const std::string& input_path, std::string_view qualifier) {
    return path_with_ext(input_path, result_suffix::noise_map_raster, qualifier);
}

std::string band_package_path(const std::string& input_path, std::string_view qualifier) {
    return path_with_ext(input_path, result_suffix::noise_band_layers, qualifier);
}

std::string colour_table_path(const std::string& input_path, std::string_view qualifier) {
    return path_with_ext(input_path, result_suffix::colour_scale, qualifier);
}

std::string raster_style_path(const std::string& input_path, std::string_view qualifier) {
    return path_with_ext(input_path, result_suffix::layer_style, qualifier);
}

void make_gis_map(const GisSite& site, const GisOptions& options, std::ostream& out) {
    // A draft's results are another input's own when that input is named
    // like them ("telep-vazlat.inp"): neither its grid nor its maps are ours.
    if (const std::optional<std::string> other = sibling_input_owning(site.input_path, site.qualifier)) {
        throw VLError(cat({"a(z) ", shown_file_name(*other), " bemenet eredményei viselnék a vázlat "
                           "térképeinek nevét; nevezze át azt a bemenetet"_w}));
    }
    // Levels are read and checked before any name is checked or any file is created, so a missing
    // or foreign result stops the run with nothing touched.
    const std::vector<double> levels_db = read_grid_levels(site);
    if (!site.qualifier.empty()) {
        out << "VÁZLAT: a rétegek a vázlatos térképből készülnek ("_w
            << shown_file_name(path_with_ext(site.input_path, result_suffix::grid_levels, site.qualifier))
            << "), nem a pontos számításból."_w;
        end_line(out);
    }
    warn_if_results_older(site, out);
    const MapRaster raster = map_raster(site, levels_db);

    const CrsChoice crs = choose_crs(site.model.grid, site.coord_factor);
    if (crs.national_grid) {
        out << "Koordináta-rendszer: EPSG:23700 (HD72 / EOV)"_w;
    } else {
        out << crs.warning;
    }
    end_line(out);
    const OGRSpatialReference reference = spatial_reference(crs);
    // All four names are checked, the colour table's even when it is not asked for, before any
    // OutputFile is built.
    for (const std::string& path :
         {geotiff_path(site.input_path, site.qualifier), raster_style_path(site.input_path, site.qualifier),
          band_package_path(site.input_path, site.qualifier), colour_table_path(site.input_path, site.qualifier)}) {
        refuse_unwritable_name(site, path);
    }

    // Every file is complete before any takes its name.
    const std::vector<NoiseBand> bands = noise_bands(options.levels);
    // Building each OutputFile removes that name's leftovers from a killed run; the colour table
    // is staged only when options.colour_table is set.
    OutputFile geotiff(geotiff_path(site.input_path, site.qualifier));
    OutputFile raster_style(raster_style_path(site.input_path, site.qualifier));
    OutputFile package(band_package_path(site.input_path, site.qualifier));
    std::optional<OutputFile> colour_table;
    if (options.colour_table) colour_table.emplace(colour_table_path(site.input_path, site.qualifier));
    write_geotiff(geotiff.temporary_path(), raster, reference);
    write_text_file(raster_style, raster_style_qml(bands));
    // The package gets options.levels, while the QML and the colour table take bands made from the
    // same levels, so the styles and the layers agree.
    write_band_package(package.temporary_path(), site, raster, options.levels, reference, out);
    if (colour_table) write_text_file(*colour_table, gdaldem_colour_table(bands));

    // Commits follow this order: the GeoTIFF, its QML, the GeoPackage, then the colour table when
    // asked; each final name is printed right after its rename.
    std::vector<OutputFile*> written = {&geotiff, &raster_style, &package};
    if (colour_table) written.push_back(&*colour_table);
    for (OutputFile* file : written) {
        file->commit();
        out << shown_file_name(file->final_path());
        end_line(out);
    }
}

}  // namespace velora
