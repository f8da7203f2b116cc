// The editor's actions that need the window: the DXF import.
#include "ui/main_window.h"

#include <QTextCursor>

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
