// The editor's actions that need the window: the DXF import, and a variant
// of the map tab written into the input.
#include "ui/main_window.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "core/variant_apply.h"
#include "ui/dialogs.h"
#include "ui/dxf_import_dialog.h"
#include "ui/input_editor.h"
#include "ui/input_page.h"

void MainWindow::btDXFClick()
{
    if (!DXForm)
        DXForm = new DxfImportDialog(*m_dialogs, this);
    const QString commands = DXForm->run();
    if (commands.isEmpty())
        return;
    // One edit, so one "Visszavon" takes the whole layer back out.
    InputEditor *inMemo = m_inputPage->editor();
    QTextCursor cursor = inMemo->textCursor();
    cursor.insertText(commands);
    inMemo->setTextCursor(cursor);
    inMemo->setFocus();
}

void MainWindow::applyVariant(const std::vector<velora::SourceChange> &changes)
{
    InputEditor *inMemo = m_inputPage->editor();
    QTextDocument *document = inMemo->document();
    // The blocks joined by line feeds: the reader's lines are then the
    // editor's blocks, whatever line breaks the file has.
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines << block.text();
    const VariantApplyPlan plan = planVariantApply(lines.join(QLatin1Char('\n')), m_project.futid, changes);
    if (!plan.edits.empty()) {
        // One undo step; from the last edit back, so the columns of those
        // still to come hold.
        QTextCursor edit(document);
        edit.beginEditBlock();
        for (auto it = plan.edits.rbegin(); it != plan.edits.rend(); ++it) {
            const int start = document->findBlockByNumber(it->line).position() + it->column;
            edit.setPosition(start);
            edit.setPosition(start + it->length, QTextCursor::KeepAnchor);
            edit.insertText(it->text);
        }
        edit.endEditBlock();
    }
    if (!plan.refusals.isEmpty()) {
        m_dialogs->warn(this, QStringLiteral("A változat egyes forrásai nem írhatók be a bemenetbe:\n%1")
                                  .arg(plan.refusals.join(QLatin1Char('\n'))));
    } else if (!plan.edits.empty()) {
        m_dialogs->info(this, QStringLiteral(
            "A változat szintjei és arányai beíródtak a bemenetbe (a Visszavonás egy lépésben "
            "visszaveszi őket). A következő számítás igazolja az eredményt."));
    }
}
