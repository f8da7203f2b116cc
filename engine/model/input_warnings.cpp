/*
 * Stores a warning in the model with its input line, trimmed of the blanks and line breaks at both
 * ends.
 */
#include "model/input_warnings.hpp"

namespace velora {

void keep_warning(Model& model, InputLocation origin, std::string_view printed) {
    constexpr std::string_view around = " \t\r\n";
    const std::size_t first = printed.find_first_not_of(around);
    const std::size_t last = printed.find_last_not_of(around);
    // Text made only of blanks has no first mark, so the kept message is empty.
    const std::string_view message =
        first == std::string_view::npos ? std::string_view() : printed.substr(first, last - first + 1);
    model.warnings.push_back({origin, std::string(message)});
}

}  // namespace velora
