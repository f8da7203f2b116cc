// The input page: the project's file buttons, the editor with its panel,
// and the engine's own reading of the text a short while after typing stops,
// whose first error is marked at its line.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "core/input_check.h"

class EditorPanel;
class InputEditor;
class PageHeader;
class QFrame;
class QLabel;
class QTabWidget;
class QTimer;
class SitePlanPanel;
class QToolButton;

class InputPage : public QWidget {
    Q_OBJECT

public:
    explicit InputPage(QWidget *parent = nullptr);

    PageHeader *header() const { return m_header; }
    InputEditor *editor() const { return inMemo; }
    SitePlanPanel *planPanel() const { return m_planPanel; }
    // The "Bemeneti adatok" or the "Helyszínrajz" tab in front.
    void showEditorTab();
    void showPlanTab();

    // The text is read again after this pause in typing.
    static constexpr int checkDelayMs = 600;

    // Reads `bytes` (the text as it would be saved) in the background now;
    // `projectPath` resolves the files it includes (empty: none can be).
    quint64 checkNow(const QByteArray &bytes, const QString &projectPath);
    // The text changed: it is read again once typing pauses.
    void checkLater();
    // Another project: no mark or notice of the previous one remains.
    void forgetCheck();
    // Marks an error the engine reported at a line of the project, or of a
    // file it includes (named in the notice, not marked in the editor).
    void showError(const InputCheckResult &result);
    const std::optional<InputCheckResult> &lastCheck() const { return m_lastCheck; }
    bool checking() const;

signals:
    void newClicked();
    void openClicked();
    void saveClicked();
    void saveAsClicked();
    void dxfImportRequested();
    // The check timer ran out: the window hands over the text to read.
    void checkWanted();
    // A reading of the text as it was when asked.
    void inputChecked(const InputCheckResult &result);

private:
    void checked(const InputCheckResult &result);
    // A click on the plan: the element's line in the editor, or its
    // included file shown read-only.
    void planElementActivated(int element);
    // The caret's line picks out what is written on it.
    void highlightCaretLine();

    PageHeader *m_header = nullptr;
    QFrame *FajlPanel = nullptr;
    QTabWidget *pcBemenet = nullptr;
    InputEditor *inMemo = nullptr;
    EditorPanel *m_editorPanel = nullptr;
    QLabel *m_checkNotice = nullptr;
    SitePlanPanel *m_planPanel = nullptr;
    QTimer *m_checkTimer = nullptr;
    InputCheck *m_check = nullptr;
    std::optional<InputCheckResult> m_lastCheck;
};
