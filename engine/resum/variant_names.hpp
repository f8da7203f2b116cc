// The names a re-summed result may take. A variant "B" of "telep.inp" writes
// "telep-B.vdat" or "telep-B.dat" and "telep-B.mxc"; a name that another
// result of the system takes (a period's "nappal", a grid height's "4") or
// that an input beside this one makes its own ("telep-B.inp" writes
// "telep-B.dat" too) is refused, so no file of another run is overwritten.
// Throws VLError naming the name.
#pragma once

#include <string>
#include <vector>

#include "resum/contribution_store.hpp"

namespace velora {

// The variant's name: the file name of its CSV without the extension.
std::string variant_name_of(const std::string& csv_path);

// The qualifier ("-B") a variant named `name` writes its files under.
std::string variant_qualifier(const std::string& input_path, const std::string& name);

// Refuses a qualifier whose files an input beside `input_path` would write.
void check_no_other_input(const std::string& input_path, const std::string& qualifier);

// The result files a store of `mode` re-summed under `qualifier` writes.
std::vector<std::string> result_paths(const std::string& input_path, StoreMode mode,
                                      const std::string& qualifier);

}  // namespace velora
