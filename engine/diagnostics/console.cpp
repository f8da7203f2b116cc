/*
 * Puts the engine's decimal comma and fixed notation on a stream.
 */
#include "diagnostics/console.hpp"

namespace velora {

void set_console_format(std::ostream& out) {
    out.imbue(std::locale(std::locale::classic(), new comma_separator));
    out.setf(std::ios::fixed, std::ios::floatfield);
}

}  // namespace velora
