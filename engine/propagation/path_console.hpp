// The console lines that trace the paths of one pair for a named receiver:
// decimal comma, one decimal where set, otherwise the precision in force.
#pragma once

#include <ostream>
#include <string_view>

#include "acoustics/bands.hpp"
#include "model/model.hpp"
#include "propagation/path_evaluation.hpp"

namespace velora {

// Where the lines of every path of a pair go: to a named receiver without
// the detail table, or anywhere with the debug option; null for none.
std::ostream* detail_console(const PairEvaluation& pair);
// The factors line goes to named receivers only.
std::ostream* factors_console(const PairEvaluation& pair);

// Distance, Kd, KL and Km of a path.
void print_factors_line(std::ostream& out, const PathTerms& terms);

void print_direct_line(std::ostream& out, const Model& model, const Source& source,
                       const PathTerms& terms, double direct_energy);

// A reflection from a vertical face; `face_id` names the wall behind the edge
// of a wall system, otherwise the obstacle.
void print_reflected_line(std::ostream& out, const Model& model, const Source& source,
                          std::string_view face_id, const PathTerms& terms, double level_db);

// A reflection from a horizontal surface.
void print_surface_reflected_line(std::ostream& out, const Model& model, const Source& source,
                                  const PathTerms& terms, double level_db);

// The level a reflected path's line shows: in band mode the sum of its
// bands, which no single detail line carries.
double reflected_level(const Model& model, const PathTerms& terms, const EnergyVector& energy);

void print_total_line(std::ostream& out, const Source& source, double total_energy);

}  // namespace velora
