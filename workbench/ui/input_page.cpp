/*
 * Builds the input page: file buttons that only pass their clicks on as signals, a tab widget
 * holding the editor with its editing panel and a notice label, and the site plan tab. Each text
 * change restarts a single-shot timer, whose timeout asks the window for the text. The window
 * hands the text to checkNow, and InputCheck's checked result marks the error line, fills the
 * notice and updates the plan. m_lastCheck keeps the latest result, so a click on the notice link
 * acts on that result. Caret moves and plan clicks keep the editor and the plan on the same line.
 */
#include "ui/input_page.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/editor_panel.h"
#include "ui/icons.h"
#include "ui/included_file_view.h"
#include "ui/input_editor.h"
#include "ui/page_header.h"
#include "ui/site_plan_panel.h"
#include "ui/site_plan_view.h"

namespace {

// Makes a flat button owned by parent, with a 32-pixel icon and its text beside it.
QToolButton *fileButton(const char *name, const QString &text, const char *icon,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setIcon(workbenchIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

QString unresolvedIncludesText()
{
    return QStringLiteral("A beillesztett fájlok helye a projekt mentése után ismert: addig a "
                          "bemenet ellenőrzése nem olvassa be őket.");
}

}  // namespace

InputPage::InputPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsAdatbevitel"));
    // The small header is filled in by the window, from the project.
    m_header = new PageHeader(workbenchIcon(Icons::input), QString(),
                              QStringLiteral("Bemeneti fájl szerkesztés"), this);

    FajlPanel = new QFrame(this);
    FajlPanel->setObjectName(QStringLiteral("FajlPanel"));
    QToolButton *sbProjektUj =
        fileButton("sbProjektUj", QStringLiteral("Új"), Icons::newProject, FajlPanel);
    QToolButton *sbProjektOpen =
        fileButton("sbProjektOpen", QStringLiteral("Megnyit"), Icons::openProject, FajlPanel);
    QToolButton *sbProjektSave =
        fileButton("sbProjektSave", QStringLiteral("Ment"), Icons::saveProject, FajlPanel);
    QToolButton *sbProjektSaveAs = fileButton(
        "sbProjektSaveAs", QStringLiteral("Ment másként"), Icons::saveProjectAs, FajlPanel);
    auto *files = new QHBoxLayout(FajlPanel);
    files->setContentsMargins(4, 2, 4, 2);
    for (QToolButton *button : {sbProjektUj, sbProjektOpen, sbProjektSave, sbProjektSaveAs})
        files->addWidget(button);
    files->addStretch(1);
    connect(sbProjektUj, &QToolButton::clicked, this, &InputPage::newClicked);
    connect(sbProjektOpen, &QToolButton::clicked, this, &InputPage::openClicked);
    connect(sbProjektSave, &QToolButton::clicked, this, &InputPage::saveClicked);
    connect(sbProjektSaveAs, &QToolButton::clicked, this, &InputPage::saveAsClicked);

    pcBemenet = new QTabWidget(this);
    pcBemenet->setObjectName(QStringLiteral("pcBemenet"));
    auto *inputTab = new QWidget(pcBemenet);
    inMemo = new InputEditor(inputTab);
    inMemo->setObjectName(QStringLiteral("inMemo"));
    m_editorPanel = new EditorPanel(inMemo, inputTab);
    connect(m_editorPanel, &EditorPanel::dxfImportRequested, this,
            &InputPage::dxfImportRequested);

    // The engine's verdict on the text, under the editor: the first error
    // with its line, which a click on the link shows.
    m_checkNotice = new QLabel(inputTab);
    m_checkNotice->setObjectName(QStringLiteral("lbBemenetEllenorzes"));
    m_checkNotice->setWordWrap(true);
    m_checkNotice->setMargin(4);
    m_checkNotice->setStyleSheet(QStringLiteral("background: #ffe0e0; color: #600000;"));
    m_checkNotice->setTextFormat(Qt::RichText);
    m_checkNotice->hide();
    // The link's target is not read; the stored result decides. A project error puts the caret on
    // its line. An error in an included file opens a read-only view, which deletes itself when it
    // is closed.
    connect(m_checkNotice, &QLabel::linkActivated, this, [this] {
        if (!m_lastCheck || m_lastCheck->clean)
            return;
        if (m_lastCheck->errorInProject) {
            inMemo->goToLine(m_lastCheck->errorLine);
            inMemo->setFocus();
            return;
        }
        auto *view = new IncludedFileView(m_lastCheck->errorFile, m_lastCheck->errorLine,
                                          m_lastCheck->errorText(), this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
    });

    auto *editing = new QHBoxLayout;
    editing->setContentsMargins(0, 0, 0, 0);
    editing->addWidget(inMemo, 1);
    editing->addWidget(m_editorPanel);
    auto *tabLayout = new QVBoxLayout(inputTab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    tabLayout->addLayout(editing, 1);
    tabLayout->addWidget(m_checkNotice);
    pcBemenet->addTab(inputTab, QStringLiteral("Bemeneti adatok"));
    m_planPanel = new SitePlanPanel(pcBemenet);
    pcBemenet->addTab(m_planPanel, QStringLiteral("Helyszínrajz"));
    connect(m_planPanel, &SitePlanPanel::elementActivated, this, &InputPage::planElementActivated);
    // Each caret move picks out again the plan elements written on the caret's line.
    connect(inMemo, &QPlainTextEdit::cursorPositionChanged, this, &InputPage::highlightCaretLine);

    m_checkTimer = new QTimer(this);
    // Single-shot: each checkLater restarts it, so checkWanted fires only after checkDelayMs with
    // no further change.
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(checkDelayMs);
    connect(m_checkTimer, &QTimer::timeout, this, &InputPage::checkWanted);
    m_check = new InputCheck(this);
    connect(m_check, &InputCheck::checked, this, &InputPage::checked);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(FajlPanel);
    layout->addWidget(pcBemenet, 1);
}

// Stops a pending delayed check, so the same text is not asked for twice. The returned serial
// comes back in the result, which lets the window tell which request a result answers.
quint64 InputPage::checkNow(const QByteArray &bytes, const QString &projectPath)
{
    m_checkTimer->stop();
    return m_check->request(bytes, projectPath);
}

void InputPage::checkLater()
{
    m_checkTimer->start();
}

// True from the first change of a pause until the background reading ends, so a reading that is
// due but not yet started also counts.
bool InputPage::checking() const
{
    return m_checkTimer->isActive() || m_check->busy();
}

// With m_lastCheck reset, the link handler returns at once until a new result arrives.
void InputPage::forgetCheck()
{
    m_checkTimer->stop();
    m_lastCheck.reset();
    inMemo->markErrorLine(0);
    m_checkNotice->hide();
    m_planPanel->clear();
}

void InputPage::showEditorTab()
{
    pcBemenet->setCurrentIndex(0);
}

void InputPage::showPlanTab()
{
    pcBemenet->setCurrentWidget(m_planPanel);
}

void InputPage::planElementActivated(int element)
{
    const SitePlan *plan = m_planPanel->view()->plan();
    if (!plan || element < 0 || element >= plan->elements.size())
        return;
    const PlanElement &chosen = plan->elements.at(element);
    if (chosen.origin.file != 0) {
        auto *view = new IncludedFileView(plan->files.value(chosen.origin.file),
                                          chosen.origin.line, planElementSummary(chosen), this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
        return;
    }
    const QTextBlock block = inMemo->document()->findBlockByNumber(chosen.origin.line - 1);
    if (!block.isValid())
        return;
    QTextCursor line(block);
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // When the plan panel is in its own window it is not one of the tabs, so switching to the
    // editor tab does not hide it.
    if (!m_planPanel->inOwnWindow())
        showEditorTab();
    inMemo->setTextCursor(line);
    inMemo->centerCursor();
    inMemo->setFocus();
}

void InputPage::highlightCaretLine()
{
    const SitePlan *plan = m_planPanel->view()->plan();
    if (!plan)
        return;
    const int line = inMemo->textCursor().blockNumber() + 1;
    m_planPanel->view()->setHighlighted(elementsOnLine(*plan, 0, line));
}

// A result with a plan replaces the shown plan. A failed reading that has an error line keeps the
// previous plan, and is told the line and the included file (empty for the project). The signal
// goes out last, after the page is up to date.
void InputPage::checked(const InputCheckResult &result)
{
    showError(result);
    if (result.plan) {
        m_planPanel->showPlan(result.plan);
        highlightCaretLine();
    } else if (!result.clean && !result.includesUnresolved && result.errorLine > 0) {
        m_planPanel->keepPlanDespite(result.errorLine,
                                     result.errorInProject ? QString() : result.errorFile);
    }
    emit inputChecked(result);
}

// Every result is stored, clean ones too, so the notice link always acts on the latest. The editor
// is marked only for an error at a positive line of the project text; an error with no line, an
// error in an included file, or unresolved includes clear the mark. Messages are HTML-escaped
// because the label shows rich text.
void InputPage::showError(const InputCheckResult &result)
{
    m_lastCheck = result;
    if (result.clean) {
        inMemo->markErrorLine(0);
        m_checkNotice->hide();
        return;
    }
    if (result.includesUnresolved) {
        inMemo->markErrorLine(0);
        m_checkNotice->setText(unresolvedIncludesText().toHtmlEscaped());
        m_checkNotice->show();
        return;
    }
    const QString message = result.errorText().toHtmlEscaped();
    if (result.errorLine <= 0) {
        inMemo->markErrorLine(0);
        m_checkNotice->setText(message);
    } else if (result.errorInProject) {
        inMemo->markErrorLine(result.errorLine);
        m_checkNotice->setText(QStringLiteral("<a href=\"sor\">%1. sor</a>: %2")
                                   .arg(result.errorLine)
                                   .arg(message));
    } else {
        inMemo->markErrorLine(0);
        m_checkNotice->setText(QStringLiteral("<a href=\"fajl\">%1, %2. sor</a>: %3")
                                   .arg(QFileInfo(result.errorFile).fileName().toHtmlEscaped())
                                   .arg(result.errorLine)
                                   .arg(message));
    }
    m_checkNotice->show();
}
