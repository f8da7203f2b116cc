// The converter's console texts. They are written as UTF-8 here and become
// Windows-1250 bytes while compiling, the code page in which the workbench
// reads the converter's output and in which the drawings are written.
#pragma once

#include <string_view>

#include "common/windows1250.hpp"

namespace isodxf::texts {
using namespace velora::literals;

inline constexpr std::string_view usage =
    "\nHasználat:  isodxf  projektnév.inp  projektnév-futtatásnév....ktr  [m.e.]\n"
    "\tbemeneti .inp fájl (források) és gnuplot .ktr fájl (izokontúrok) átalakítása DXF-be "
    "menny.egység felirattal, ha meg van adva\n\n"_w;
inline constexpr std::string_view too_many_arguments = "Túl sok paramétert adott meg!"_w;

// The refusal texts end in ": " because refuse() prints the path right after them.
inline constexpr std::string_view no_input_file = "Nincs ilyen bemeneti fájl: "_w;
inline constexpr std::string_view bad_input_name =
    "Rossz fájlnevet adott meg, lennie kell .inp kiterjesztésnek: "_w;
inline constexpr std::string_view no_table_file = "Nincs ilyen kontúrfájl: "_w;
inline constexpr std::string_view bad_table_name =
    "Rossz fájlnevet adott meg, lennie kell .ktr kiterjesztésnek: "_w;
// DrawingFile puts this in front of the drawing's name in its BadConversion.
inline constexpr std::string_view unwritable_drawing = "Nem írható a kimeneti fájl: "_w;

inline constexpr std::string_view input_file = "Bemeneti fájl: "_w;
inline constexpr std::string_view output_file = "Kimeneti fájl: "_w;
inline constexpr std::string_view searching_sources = "források keresése..."_w;
// The source-kind texts start with a tab, and the source id follows them directly.
inline constexpr std::string_view point_source = "\tPontforrás: "_w;
inline constexpr std::string_view area_source = "\tTerületi forrás: "_w;
inline constexpr std::string_view facade_source = "\tHomlokzati forrás: "_w;
inline constexpr std::string_view line_source = "\tVonalforrás: "_w;
inline constexpr std::string_view searching_layers = "rétegek keresése..."_w;
inline constexpr std::string_view converting_curves = "görbék konvertálása..."_w;
// Plain ASCII, so it needs no conversion.
inline constexpr std::string_view done = "OK";

// Together with the "'" that bad_line appends, it quotes the whole refused line.
inline constexpr std::string_view bad_line_start = "\thibás sor: '"_w;
inline constexpr std::string_view bad_level = "Nem értelmezhető koncentrációérték:"_w;

}  // namespace isodxf::texts
