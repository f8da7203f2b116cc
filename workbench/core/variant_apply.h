// "Alkalmaz a bemenetre": a variant's changed levels and operating ratios
// written into the input text where the source lines hold them, so that the
// next full run confirms what the re-sum showed. Only those numbers change;
// comments, spacing and layout stay as they were. Nothing here throws (but
// std::bad_alloc).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "resum/source_changes.hpp"

// One replacement in the editor's text: a 0-based line (block), a column
// in that line (UTF-16 units as QString counts them), the length replaced
// and the new text.
struct InputTextEdit {
    int line = 0;
    int column = 0;
    int length = 0;
    QString text;

    friend bool operator==(const InputTextEdit &, const InputTextEdit &) = default;
};

struct VariantApplyPlan {
    std::vector<InputTextEdit> edits;  // ascending by line and column, none overlapping
    // Hungarian sentences, one per source that cannot be written (it is
    // defined in an included file, an old-format line source has no ratio
    // field, an unknown id, ...); that source gets no edit at all. A reading
    // error refuses the whole apply, with the reader's message and no edits.
    QStringList refusals;
};

// Reads `inputText` (the editor's text, as shown; lines end in LF, CR LF or
// a lone CR, as the reader splits them, so its lines are the editor's blocks
// when the text is the blocks joined with LF) through the engine's reader,
// with `inputPath`, the project file, resolving included files, and plans
// the edits that write `changes` into it:
//   - a level change of x dB adds x to the sound power value, or to every
//     band value of a spectrum;
//   - a ratio replaces the written ratio, or is appended as " <ratio>" after
//     the line's last token when the line ended before it; "ki" writes 0;
//   - a change that sets no value changes nothing.
// A number keeps its decimal sign and at least its own decimals, adding
// only as many as the new value needs (at most 2 for levels, 3 for ratios);
// a number written without one, and an appended ratio, take the line's
// decimal sign, the decimal comma when the line shows none.
VariantApplyPlan planVariantApply(const QString &inputText, const QString &inputPath,
                                  const std::vector<velora::SourceChange> &changes);

// The text with the edits made (for tests and callers without an editor);
// `edits` as a plan gives them.
QString applyInputEdits(const QString &text, const std::vector<InputTextEdit> &edits);
