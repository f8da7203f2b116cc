// Whether another input beside this one owns the names of our results. A
// result named with a qualifier ("telep-B.dat" for a variant "B" of
// "telep.inp", "telep-vazlat.dat" for the draft) is the plain result of an
// input "telep-B.inp", or "telep-B" without an extension, if such a file
// lies in the same folder: writing it would overwrite that input's
// results. Every program that writes qualified results asks this one rule
// before it writes. Nothing here throws except on allocation failure; a
// folder that cannot be read counts as holding no such input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velora {

// The path of the first file beside `input_path` whose results are named
// `stem(input_path) + qualifier + suffix`, as path_with_ext derives them;
// nullopt when there is none, and for an empty qualifier (the plain
// results are the input's own). A file carrying a reserved suffix is a
// result, not an input, and so are this input's own results ("telep-vip.out"
// is the log of "telep.inp", not an input "telep-vip"). Names compare
// ignoring ASCII case, as Windows compares them.
std::optional<std::string> sibling_input_owning(std::string_view input_path, std::string_view qualifier);

}  // namespace velora
