// The names of the files the system writes beside an input. Each is the
// input's path without its extension, an optional qualifier and one of the
// reserved suffixes: "telep.inp" gives "telep.dat", "telep-nappal.dat" and
// "telep_10-20.dat". Every program names its files through path_with_ext, so
// none restates the rule that keeps a result off its input. Nothing here
// throws except on allocation failure.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velora {

// The suffixes the system reserves beside an input, by the program that
// writes them.
namespace result_suffix {
// velora4
inline constexpr std::string_view observation_levels = ".vdat";
inline constexpr std::string_view grid_levels = ".dat";
inline constexpr std::string_view grid_extents = ".mxc";
inline constexpr std::string_view detail_table = ".csv";
inline constexpr std::string_view backup_data = ".bckd";
inline constexpr std::string_view backup_index = ".bdix";
// velora4-merge
inline constexpr std::string_view band_plan = ".bands";
// workbench, and gnuplot and isodxf as it runs them
inline constexpr std::string_view points_run_log = "-vip.out";
inline constexpr std::string_view grid_run_log = "-rechalo.out";
inline constexpr std::string_view gnuplot_script = ".plt";
inline constexpr std::string_view contour_table = ".ktr";
inline constexpr std::string_view contour_drawing = ".dxf";
inline constexpr std::string_view sources_drawing = "-forrasok.dxf";
inline constexpr std::string_view noise_map_picture = "-zajterkep.png";
// velora4-gis
inline constexpr std::string_view noise_map_raster = ".tif";
inline constexpr std::string_view noise_band_layers = "-zajsavok.gpkg";
inline constexpr std::string_view colour_scale = "-szinskala.txt";
inline constexpr std::string_view layer_style = ".qml";
// per-source contributions
inline constexpr std::string_view contribution_store = ".contrib";
// An observation-point run's store, so that it and the grid's live side by
// side.
inline constexpr std::string_view contribution_points_store = "-vip.contrib";
inline constexpr std::string_view contribution_table = "-hozzajarulas.csv";
// the files velora4-contrib wrote beside the input, so that it writes over
// none it did not write
inline constexpr std::string_view contribution_record = "-contrib-fajlok.txt";
}  // namespace result_suffix

inline constexpr std::array<std::string_view, 22> reserved_suffixes = {
    result_suffix::observation_levels, result_suffix::grid_levels,
    result_suffix::grid_extents,       result_suffix::detail_table,
    result_suffix::backup_data,        result_suffix::backup_index,
    result_suffix::band_plan,          result_suffix::points_run_log,
    result_suffix::grid_run_log,       result_suffix::gnuplot_script,
    result_suffix::contour_table,      result_suffix::contour_drawing,
    result_suffix::sources_drawing,    result_suffix::noise_map_picture,
    result_suffix::noise_map_raster,
    result_suffix::noise_band_layers,  result_suffix::colour_scale,
    result_suffix::layer_style,        result_suffix::contribution_store,
    result_suffix::contribution_table, result_suffix::contribution_points_store,
    result_suffix::contribution_record,
};

// Qualifiers the system reserves between the stem and the suffix, for
// results that are not the plain run's. A grid height ("-4") and a row band
// ("_10-20") are qualifiers too, made from what the user chose.
namespace result_qualifier {
inline constexpr std::string_view day = "-nappal";
inline constexpr std::string_view evening = "-este";
inline constexpr std::string_view night = "-ejjel";
inline constexpr std::string_view day_evening_night = "-Lden";
inline constexpr std::string_view draft = "-vazlat";
// The workbench's re-summed variant. It is written only into the
// workbench's own folder, never beside an input, so it is not reserved
// there: a variant file of that name stays the engineer's to choose.
inline constexpr std::string_view workbench_variant = "-valtozat";
}  // namespace result_qualifier

inline constexpr std::array<std::string_view, 5> reserved_qualifiers = {
    result_qualifier::day, result_qualifier::evening, result_qualifier::night,
    result_qualifier::day_evening_night, result_qualifier::draft,
};

// The input's path without the extension of its file name, then
// `qualifier`, then `suffix`. When that would name the input itself (an
// input "telep.dat" and the suffix ".dat") the whole input name is kept
// before them ("telep.dat.dat"), so no result ever overwrites its input.
std::string path_with_ext(std::string_view input_path, std::string_view suffix,
                        std::string_view qualifier = {});

// The qualifier of a row band's results: "_" and the rows as the user gave
// them ("10-20", or "7" for one row).
std::string row_band_qualifier(std::string_view row_range_text);

}  // namespace velora
