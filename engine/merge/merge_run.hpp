// The merge program's three jobs on a read site: planning a split, listing
// the planned bands still to compute, and merging the bands into SITE.dat
// and SITE.mxc. Each returns the program's exit code; refusals are listed
// on `err` one per line, naming the files and rows. Results go to `out`.
// Nothing is written unless the job succeeds. Throws only on allocation
// failure and file-system errors outside the files it checks.
#pragma once

#include <cstdint>
#include <ostream>

#include "merge/merge_site.hpp"

namespace velora {

// Exit code of a refused plan, listing or merge.
inline constexpr int merge_refused = 2;

// Writes SITE.bands with bands of `rows_per_band` rows, unless a plan with
// the same content is there already: its bands stay valid.
int plan_bands(const MergeSite& site, std::uint64_t rows_per_band, std::ostream& out,
               std::ostream& err);

// The row ranges ("a-b", one per line) of the plan whose band files are
// missing, older than the plan or not sound.
int list_missing_bands(const MergeSite& site, std::ostream& out, std::ostream& err);

// Checks the bands (the plan's, or else every band file found) and writes
// SITE.dat and SITE.mxc as a whole run would.
int merge_bands(const MergeSite& site, std::ostream& out, std::ostream& err);

}  // namespace velora
