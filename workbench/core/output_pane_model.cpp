#include "core/output_pane_model.h"

void OutputPaneModel::clear() {
    // A run stopped in the middle of a line must not leave the next run
    // replacing a line of an emptied page.
    m_lines.clear();
    m_outputstr.clear();
    m_oucounter = 0;
    m_oulinfrag = false;
}

void OutputPaneModel::setLines(const QStringList &lines) {
    clear();
    m_lines = lines;
}

PaneEdit OutputPaneModel::appendLine(const QString &text) {
    m_oulinfrag = false;
    return replaceOrAppend(text, false);
}

PaneEdit OutputPaneModel::onChars(const QString &chars) {
    m_outputstr += chars;
    return {};
}

PaneEdit OutputPaneModel::onLine(const QString &line, OutputType type) {
    if (type != otEntireLine || line.contains(QLatin1String("gnuplot"))) return {};
    // A progress line rewritten with the same text but other padding stays
    // one line.
    const bool replace = m_oulinfrag ||
                         (!m_lines.isEmpty() && m_lines.last().trimmed() == line.trimmed());
    m_outputstr.clear();
    m_oulinfrag = false;
    return replaceOrAppend(line, replace);
}

PaneEdit OutputPaneModel::onTick() {
    if (++m_oucounter < ticksPerPartialShow) return {};
    m_oucounter = 0;
    if (m_outputstr.isEmpty()) return {};
    const bool replace = m_oulinfrag;
    m_oulinfrag = true;
    return replaceOrAppend(m_outputstr, replace);
}

PaneEdit OutputPaneModel::replaceOrAppend(const QString &text, bool replace) {
    if (replace && !m_lines.isEmpty()) {
        m_lines.last() = text;
        return {PaneEdit::ReplaceLast, text};
    }
    m_lines.append(text);
    return {PaneEdit::AppendLine, text};
}
