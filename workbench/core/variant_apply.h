// "Alkalmaz a bemenetre" in the editor: the engine's plan of the edits
// (plan_source_edits, which owns every rule of what is written) made on the
// editor's text and given back in the editor's lines and columns. Nothing
// here throws (but std::bad_alloc).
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

// The engine's plan for `inputText` (the editor's text, as shown; lines end
// in LF, CR LF or a lone CR, as the reader splits them, so its lines are the
// editor's blocks when the text is the blocks joined with LF), read as its
// UTF-8 with `inputPath`, the project file, resolving included files.
VariantApplyPlan planVariantApply(const QString &inputText, const QString &inputPath,
                                  const std::vector<velora::SourceChange> &changes);

// The text with the edits made (for tests and callers without an editor);
// `edits` as a plan gives them.
QString applyInputEdits(const QString &text, const std::vector<InputTextEdit> &edits);
