/*
 * Walks a band file in the order a row-limited grid run writes it, rebuilding each expected line
 * from the receptor layout and the coordinate factor and comparing the two byte for byte. Each row
 * of the band must have one CRLF-ended line per column followed by an empty line, and the content
 * must end after the last row. The first mismatch stops the walk and is described, with its row
 * and column, in result.problem; otherwise the largest level seen is returned.
 */
#include "merge/band_content.hpp"

#include <algorithm>
#include <charconv>
#include <locale>
#include <optional>
#include <sstream>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/receptor_layout.hpp"
#include "runs/grid_file_format.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr std::string_view line_end = "\r\n";

std::string at_point(std::uint64_t row, std::uint64_t column) {
    return "(sor " + std::to_string(row) + ", oszlop " + std::to_string(column) + ")";
}

// The level field of a line: the text after its second tab, before the line
// end. Nothing when there is no such field or it is no plain number.
std::optional<double> level_of_line(std::string_view line) {
    const std::size_t first_tab = line.find('\t');
    if (first_tab == std::string_view::npos) return std::nullopt;
    const std::size_t second_tab = line.find('\t', first_tab + 1);
    if (second_tab == std::string_view::npos) return std::nullopt;
    // The level text leaves out the last two bytes, so the line passed in must end with CRLF; for
    // instance "12.00\t34.00\t55.3\r\n" yields 55.3.
    const std::string_view text = line.substr(second_tab + 1, line.size() - second_tab - 1 - line_end.size());
    double level = 0.0;
    // Fixed format plus the check that every byte was used refuses exponents, trailing spaces and
    // a third tab.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return level;
}

// The line the engine writes for this receptor and level, and the part of it
// before the level.
class LineWriter {
public:
    explicit LineWriter(double coord_factor) : coord_factor_(coord_factor) {
        // The classic locale makes the decimal point '.' whatever the global locale is; one stream
        // serves every line, and str with an empty string clears the previous one.
        text_.imbue(std::locale::classic());
        text_ << std::fixed;
    }
    std::string line(Point position, double level_db) {
        text_.str(std::string());
        write_grid_line(text_, coord_factor_, position, level_db);
        return text_.str();
    }

private:
    double coord_factor_;
    std::ostringstream text_;
};

// Returns the text before the second tab, or the whole line when it has fewer than two tabs.
std::string_view coordinates_part(std::string_view line) {
    const std::size_t first_tab = line.find('\t');
    const std::size_t second_tab =
        first_tab == std::string_view::npos ? first_tab : line.find('\t', first_tab + 1);
    return second_tab == std::string_view::npos ? line : line.substr(0, second_tab);
}

}  // namespace

BandContent check_band_content(const GridLevelsFile& file, const ReceptorGrid& grid,
                               double coord_factor, RowBand band) {
    BandContent result;
    const std::string_view content = file.content;
    const ReceptorLayout layout = receptor_layout(grid);
    LineWriter writer(coord_factor);
    std::size_t at = 0;
    for (std::uint64_t row = band.first_row; row <= band.last_row; ++row) {
        for (std::uint64_t column = 0; column < grid.columns; ++column) {
            // Each line must end with CRLF; finding none means the file stops before this
            // receptor.
            const std::size_t end = content.find(line_end, at);
            if (end == std::string_view::npos) {
                result.problem = cat({"a fájl véget ér "_w, at_point(row, column),
                                      " előtt: csonka, a futása talán megszakadt"_w});
                return result;
            }
            const std::string_view line = content.substr(at, end + line_end.size() - at);
            const Point position = layout.position(row, column);
            const std::optional<double> level = level_of_line(line);
            // The expected line carries the level that was read back, so the full comparison below
            // catches only formatting differences in the level, such as extra digits.
            const std::string expected = writer.line(position, level.value_or(0.0));
            if (!level) {
                result.problem = cat({at_point(row, column), " sora hibás"_w});
                return result;
            }
            // Coordinates are compared before the whole line so that a file of another grid or an
            // edited input gets its own message instead of the generic bad-line one.
            if (coordinates_part(line) != coordinates_part(expected)) {
                result.problem = cat({at_point(row, column),
                                      " koordinátái nem ennek a hálónak a pontjai: más háló vagy "
                                      "azóta módosított bemenet eredménye"_w});
                return result;
            }
            if (line != expected) {
                result.problem = cat({at_point(row, column), " sora hibás"_w});
                return result;
            }
            // The maximum starts at 0, so negative levels never raise it, and a band of only
            // negative levels reports 0.
            result.max_level_db = std::max(result.max_level_db, *level);
            at = end + line_end.size();
        }
        // A row's lines must be followed by an empty line; a file with more columns than this grid
        // shows up here.
        if (content.substr(at, line_end.size()) != line_end) {
            result.problem = cat({"a(z) "_w, std::to_string(row),
                                  ". sor után nem üres sor jön: más oszlopszámú háló eredménye"_w});
            return result;
        }
        at += line_end.size();
    }
    // Bytes left after the last row's empty line mean the file holds more rows than its band.
    if (at != content.size()) {
        result.problem = cat({"a fájl a(z) "_w, std::to_string(band.last_row),
                              ". sor után folytatódik: több sort tartalmaz, mint a neve mondja"_w});
    }
    return result;
}

}  // namespace velora
