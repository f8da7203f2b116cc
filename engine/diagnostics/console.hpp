// Console conventions of the engine: fixed notation with a decimal comma,
// and every line flushed at its end so a reader of the pipe sees it at once.
#pragma once

#include <locale>
#include <ostream>

namespace velora {

// The classic locale's number punctuation, with ',' as the decimal point.
class comma_separator : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
};

// Fixed notation and the decimal comma, kept for the whole run.
void set_console_format(std::ostream& out);

// Ends a console line and flushes it.
inline std::ostream& end_line(std::ostream& out) {
    out.put('\n');
    out.flush();
    return out;
}

}  // namespace velora
