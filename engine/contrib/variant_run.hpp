// A variant of a site: the changes of its CSV applied to the sources of
// every contribution store beside the input, each written as that store's
// run would be ("telep-B.vdat", or "telep-B.dat" and "telep-B.mxc"). Every
// check comes before the first file is written, so a refusal leaves nothing
// behind and overwrites nothing. Returns 0, or 1 after a refusal printed on
// `out` (Windows-1250, as the engine prints); throws nothing but
// std::bad_alloc.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "resum/source_changes.hpp"

namespace velora {

// The variant named `variant_name` (its CSV's file name without extension)
// with its changes already read.
int run_variant_changes(const std::string& input_path, const std::string& variant_name,
                        const std::vector<SourceChange>& changes, std::ostream& out);

// Reads `csv_path` and runs its variant: the program's "--valtozat".
int run_variant(const std::string& input_path, const std::string& csv_path, std::ostream& out);

}  // namespace velora
