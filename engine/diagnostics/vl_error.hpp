// The engine's one exception class, and the helpers that build messages.
//
// Every problem in the user's data or files is reported by throwing a
// VLError with the full message text; operations that pass an error on
// prefix their "##" tag (with_error_tag). Invariants of our own code are not
// reported this way.
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "diagnostics/input_location.hpp"

namespace velora {

class VLError : public std::runtime_error {
public:
    explicit VLError(std::string_view message) : std::runtime_error(std::string(message)) {}

    // The input line the error belongs to, when one is known. The first
    // place that knows it sets it; later ones keep it, so an error in an
    // included file points into that file, not at the ZINC line.
    const std::optional<InputLocation>& origin() const { return origin_; }
    void locate(InputLocation where) {
        if (!origin_) origin_ = where;
    }

private:
    std::optional<InputLocation> origin_;
};

// A VLError that belongs to the input line `where`.
inline VLError located(std::string_view message, InputLocation where) {
    VLError error(message);
    error.locate(where);
    return error;
}

// Where `error` came from, if it is a VLError that knows it.
inline std::optional<InputLocation> origin_of(const std::exception& error) {
    const auto* located = dynamic_cast<const VLError*>(&error);
    return located != nullptr ? located->origin() : std::nullopt;
}

// A VLError with `message` in place of `cause`, keeping where the cause came
// from.
inline VLError passed_on(const std::exception& cause, std::string_view message) {
    VLError error(message);
    if (const std::optional<InputLocation> where = origin_of(cause)) error.locate(*where);
    return error;
}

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
        throw passed_on(error, cat({tag, error.what()}));
    }
}

}  // namespace velora
