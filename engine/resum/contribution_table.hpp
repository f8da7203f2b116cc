// The ranked contribution table of an observation-point contribution run
// ("telep-hozzajarulas.csv"): per point its sources by falling level, each
// with its share of the point's energy, its rank and the level of it and
// every louder source together. Windows-1250, CR LF, semicolons and decimal
// commas like the engine's detail table. Sources that deliver nothing there
// (skipped by the run, or silent at that point) are left out. Throws
// VLError on a store that does not fit the model or is cut short, and on a
// table that cannot be written (the file is then not left behind).
#pragma once

#include <ostream>
#include <string>

#include "model/model.hpp"

namespace velora {

// Writes the table beside `input_path` from the observation-point store at
// `store_path` and names it on `out`.
void write_contribution_table(const Model& model, const std::string& input_path,
                              const std::string& store_path, std::ostream& out);

}  // namespace velora
