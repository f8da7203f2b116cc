#include "core/variant_apply.h"

#include <QDir>

#include <string>
#include <string_view>

#include "resum/input_source_edits.hpp"
#include "core/cp1250.h"
#include "core/path_bytes.h"

namespace {

struct TextLine {
    int start = 0;   // in the whole text
    int length = 0;  // without the line end
};

// The lines as the engine's reader splits them: LF, CR LF and a lone CR each
// end one; a last line without an end counts, an empty text has none.
std::vector<TextLine> splitTextLines(QStringView text) {
    std::vector<TextLine> lines;
    int start = 0;
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c != u'\n' && c != u'\r') continue;
        lines.push_back({start, at - start});
        if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
        start = at + 1;
    }
    if (start < text.size()) lines.push_back({start, static_cast<int>(text.size()) - start});
    return lines;
}

// UTF-16 units of `count` bytes of UTF-8 from `from`: one per character, two
// for one beyond U+FFFF (a four-byte sequence).
int utf16Units(const QByteArray &utf8, std::size_t from, std::size_t count) {
    int units = 0;
    for (std::size_t at = from; at < from + count && at < std::size_t(utf8.size()); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[qsizetype(at)]);
        if ((byte & 0xC0) == 0x80) continue;
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

VariantApplyPlan planVariantApply(const QString &inputText, const QString &inputPath,
                                  const std::vector<velora::SourceChange> &changes) {
    const QByteArray bytes = inputText.toUtf8();
    // A project not saved yet has no folder: its includes are looked for in
    // one that is not there, so that none is picked up by chance.
    const QString projectPath =
        inputPath.isEmpty() ? QDir::rootPath() + QStringLiteral("velora4-nem-mentett/nevtelen.inp")
                            : inputPath;
    const velora::InputEditPlan planned =
        velora::plan_source_edits(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                  pathBytes(projectPath), changes);
    VariantApplyPlan plan;
    for (const std::string &refusal : planned.refusals)
        plan.refusals << fromCp1250(QByteArrayView(refusal.data(), qsizetype(refusal.size())));
    for (const velora::InputTextEdit &edit : planned.edits) {
        const std::size_t lineStart = edit.at - edit.column;
        plan.edits.push_back({int(edit.line), utf16Units(bytes, lineStart, edit.column),
                              utf16Units(bytes, edit.at, edit.length), QString::fromStdString(edit.text)});
    }
    return plan;
}

QString applyInputEdits(const QString &text, const std::vector<InputTextEdit> &edits) {
    const std::vector<TextLine> lines = splitTextLines(text);
    QString edited = text;
    // From the end, so that earlier positions stay where they were.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        if (edit->line < 0 || edit->line >= int(lines.size())) continue;
        const TextLine &line = lines[edit->line];
        if (edit->column < 0 || edit->column + edit->length > line.length) continue;
        edited.replace(line.start + edit->column, edit->length, edit->text);
    }
    return edited;
}
