// The one reader of a grid run's result files, so that every program that
// draws, maps or merges a grid accepts and refuses the same files.
//
// SITE.dat holds one line "X<TAB>Y<TAB>LEVEL" CR LF per receptor, row by row
// from the top, each row closed by an empty line; X and Y with 2 decimals,
// multiplied by the input's output coordinate factor; LEVEL never below 0,
// with 3 decimals, padded with zeros to 9 characters. SITE.mxc holds five
// lines: the maximum level and the centres of the outermost receptors
// (x_min, x_max, y_min, y_max) in the input's own coordinates, not scaled.
//
// A .dat is read alone (a row band SITE_a-b.dat, which has no .mxc) or with
// its .mxc. Alone it must be whole lines of that form, rows of equal
// length, and coordinates of one regular grid. With its .mxc the two must
// also be one run's pair: the .dat's outermost receptors the .mxc's times
// one positive factor (the factor itself is unknown to a reader), and its
// largest level the .mxc's maximum. That finds a .dat cut exactly at the
// end of a row and a .dat written by a later run than the .mxc beside it.
// On a grid scaled far down (a factor of 0.001 writes a 10 m step as 0.01)
// the .dat's two decimals may hide a missing row; the maximum still shows
// it when the missing rows held the loudest receptor.
//
// Messages are Windows-1250 and name the file. Nothing here throws except
// on allocation failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

struct GridLevelsFile {
    std::string content;  // the .dat's bytes as read
    std::uint64_t columns = 0;
    std::uint64_t rows = 0;
    // Coordinates as the .dat gives them: the first receptor of the file,
    // the last one of its first row, and the first one of its last row.
    double x_first = 0.0;
    double y_first = 0.0;
    double x_last = 0.0;
    double y_last = 0.0;
    std::vector<double> levels_db;  // columns * rows in the file's order
    double max_level_db = 0.0;      // largest of them, 0 without any
};

// The five numbers of a .mxc.
struct GridExtents {
    double max_level_db = 0.0;
    double x_min = 0.0;
    double x_max = 0.0;
    double y_min = 0.0;
    double y_max = 0.0;
};

enum class GridFileFault {
    none,
    missing,   // the file cannot be read
    cut,       // a run stopped while writing it
    foreign,   // not a grid run's .dat, or a .mxc not of five numbers
    unpaired,  // a .dat and a .mxc of two runs, or a .dat cut at a row's end
};

struct GridFileRead {
    GridLevelsFile levels;
    GridExtents extents;  // only when read with the .mxc
    GridFileFault fault = GridFileFault::none;
    std::string dat_path;
    std::string mxc_path;  // empty when the .dat was read alone
    std::string faulty_path;
    // What is wrong, without the file's name: "a(z) 12. sornál véget ér".
    std::string detail;

    bool ok() const { return fault == GridFileFault::none; }
    // The whole message naming the file, for a program that reads one grid.
    std::string message() const;
    // The fault in a few words, for a list that names the file before it.
    std::string short_problem() const;
};

// A .dat read alone, from a file or from its bytes (`path` then only names
// it in the messages).
GridFileRead read_grid_levels_file(const std::string& dat_path);
GridFileRead check_grid_levels(std::string content, const std::string& dat_path);

// A .dat with its .mxc.
GridFileRead read_grid_result(const std::string& dat_path, const std::string& mxc_path);
GridFileRead check_grid_result(std::string dat_content, std::string_view mxc_content,
                               const std::string& dat_path, const std::string& mxc_path);

}  // namespace velora
