// The command line of a contribution run: the input, "vip" or "rech", and
// at most "--cpu=N". The engine's other option words make runs whose store
// would not be the whole site's (a row band keeps only its rows under the
// whole store's name; "teszt" widens the calculation radius, "alapkiir"
// computes nothing), so the program refuses them. Nothing here throws.
#pragma once

#include <string>
#include <vector>

namespace velora {

// `arguments` holds the program path first.
bool is_contribution_run_command(const std::vector<std::string>& arguments);

}  // namespace velora
