// Writing a variant's changed levels and operating ratios into an input
// text where its source lines hold them ("Alkalmaz a bemenetre"), so that
// the next full run confirms what the re-sum showed. Only those numbers
// change: comments, spacing, line breaks and the text's encoding
// (Windows-1250, or UTF-8 with or without a byte-order mark) stay as they
// were, since the edits are made on the text's bytes as read. Nothing here
// throws but std::bad_alloc.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "resum/source_changes.hpp"

namespace velora {

// One replacement in the text's bytes: from byte `at` of the whole text,
// `length` bytes become `text` (digits, a sign, a decimal sign, a blank:
// the same bytes in every encoding the reader takes). `line` (0-based, as
// the reader splits lines) and `column` (bytes from that line's start) say
// where it lies for an editor that counts by lines.
struct InputTextEdit {
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t at = 0;
    std::size_t length = 0;
    std::string text;

    friend bool operator==(const InputTextEdit&, const InputTextEdit&) = default;
};

struct InputEditPlan {
    std::vector<InputTextEdit> edits;  // ascending, none overlapping
    // Windows-1250 sentences, one per source that cannot be written (it is
    // defined in an included file, an old-format line source has no ratio
    // field, an unknown id, a level the reader would refuse, ...); that
    // source gets no edit at all. A reading error refuses the whole plan,
    // with the reader's message and no edits.
    std::vector<std::string> refusals;
};

// Reads `input_bytes` through the engine's reader, with `input_path`
// resolving included files, and plans the edits that write `changes`:
//   - a level change of x dB adds x to the sound power value, or to every
//     band value of a spectrum;
//   - a ratio replaces the written ratio, or is appended as " <ratio>" after
//     the line's last word when the line ended before it; "ki" writes 0;
//   - a change that sets no value changes nothing.
// A number keeps its decimal sign and at least its own decimals, adding
// only as many as the new value needs (at most 2 for levels, 3 for ratios);
// a number written without one, and an appended ratio, take the line's
// decimal sign, the decimal comma when the line shows none.
InputEditPlan plan_source_edits(std::string_view input_bytes, const std::string& input_path,
                                const std::vector<SourceChange>& changes);

// The text with the edits made; `edits` as a plan gives them.
std::string apply_input_edits(std::string_view input_bytes, const std::vector<InputTextEdit>& edits);

}  // namespace velora
