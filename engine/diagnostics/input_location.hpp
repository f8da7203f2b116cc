// Where in the input an element or a message comes from: the file among
// those the reader opened and the line in it. Programs that read an input
// in-process point the user at that line; the engine's console never shows
// it, so nothing it prints depends on it.
#pragma once

#include <cstdint>

namespace velora {

struct InputLocation {
    // Index into the files the reader opened, in the order it opened them:
    // 0 is the main file.
    std::uint32_t file = 0;
    // 1-based, counting lines as the reader splits them (CR LF, a lone CR
    // and a lone LF each end one); 0 when the message belongs to no single
    // line, as missing basic data does.
    std::uint32_t line = 0;

    friend bool operator==(const InputLocation&, const InputLocation&) = default;
};

}  // namespace velora
