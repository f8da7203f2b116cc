// The engine's one exception class, and the helpers that build messages.
//
// Every problem in the user's data or files is reported by throwing a
// VLError with the full message text; operations that pass an error on
// prefix their "##" tag (with_error_tag). Invariants of our own code are not
// reported this way.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velora {

class VLError : public std::runtime_error {
public:
    explicit VLError(std::string_view message) : std::runtime_error(std::string(message)) {}
};

// Ends the process with a chosen exit code outside the error path (missing
// basic data, the runtime test). It is deliberately not a std::exception so
// that no "catch every standard exception" on the way turns it into an error.
struct ProcessExit {
    int exit_code = 0;
};

// Messages are plain concatenations of fixed texts and data.
inline std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string text;
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    text.reserve(size);
    for (std::string_view piece : pieces) text.append(piece);
    return text;
}

// Runs `operation`; a standard exception leaving it comes back as a VLError
// whose message is `tag` followed by the original message.
template <typename Operation>
decltype(auto) with_error_tag(std::string_view tag, Operation&& operation) {
    try {
        return operation();
    } catch (const std::exception& error) {
        throw VLError(cat({tag, error.what()}));
    }
}

}  // namespace velora
