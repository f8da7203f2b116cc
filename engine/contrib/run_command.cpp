#include "contrib/run_command.hpp"

namespace velora {

bool is_contribution_run_command(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3 && arguments.size() != 4) return false;
    if (arguments[2] != "vip" && arguments[2] != "rech") return false;
    // The count itself is the engine's to read, as in velora4.
    return arguments.size() == 3 || arguments[3].starts_with("--cpu=");
}

}  // namespace velora
