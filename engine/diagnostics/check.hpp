// Checks of the program's own invariants, the things that hold whatever the
// user's data: what the input reader has already refused, sizes that one
// step makes for the next. A failed check is a fault of this program, so it
// is not dressed up as an input error: the process says which check failed,
// where, and stops at once, before any result file is written from a state
// nobody planned for.
//
// Input mistakes are never checked this way; they throw VLError with their
// own message.
#pragma once

namespace velora {

[[noreturn]] void check_failed(const char* condition, const char* file, int line) noexcept;

}  // namespace velora

#define VELORA_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::velora::check_failed(#condition, __FILE__, __LINE__))
