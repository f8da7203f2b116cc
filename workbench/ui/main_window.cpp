/*
 * Builds the main window: a maroon navigation column whose buttons switch a stack of pages, the
 * pages themselves, and a command history strip with a moving run indicator. The window holds the
 * project state in m_project (path in futid, unsaved flag in sc_changed, text format) and keeps it
 * in step with the editor. Each real edit sets the flag, refreshes headers and result notices, and
 * schedules a background reading; its result updates the result bookkeeping and the watched list
 * of included files. New, open and save go through saveFirstIfWanted and then projectReplaced or
 * writeProject, and both of those start a fresh reading.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "core/project_file.h"
#include "core/text_file_codec.h"
#include "core/project_paths.h"
#include "core/update_verify.h"
#include "core/version_text.h"
#include "ui/dialogs.h"
#include "runner/run_controller.h"
#include "ui/calculation_page.h"
#include "ui/icons.h"
#include "ui/included_file_view.h"
#include "ui/input_editor.h"
#include "ui/input_page.h"
#include "ui/noise_map_panel.h"
#include "ui/nav_button.h"
#include "ui/page_header.h"
#include "ui/update_page.h"
#include "ui/preferred_font.h"
#include "ui/run_texts.h"

namespace {

// The navigation column's background; silver fills the run indicator block.
const QColor maroon(0x80, 0x00, 0x00);
const QColor silver(0xC0, 0xC0, 0xC0);

// Asked before New or Open replaces the current project; closing uses its own wording in
// closeQuestion.
QString saveFirstQuestion()
{
    return QStringLiteral("A jelenlegi projekt bemeneti fájl megváltozott a legutóbbi mentés "
                          "óta. Kívánja előbb elmenteni?");
}

QString closeQuestion()
{
    // The two blanks after "lett" are the program's own text.
    return QStringLiteral("A jelenlegi projekt bemeneti fájl módosítva lett  a legutóbbi "
                          "mentés óta. Kívánja előbb elmenteni?");
}

const QColor runningStrip(0xFF, 0xFF, 0x00);

// Asked on closing only while some run is still active.
QString runningCloseQuestion()
{
    return QStringLiteral("Egy elindított program (számítás, kontúrozás vagy DXF konverzió) még "
                          "fut. Leállítja, és kilép a programból?");
}

// The reason (the system's, or on saving the character the file's encoding
// cannot hold) does not always say which file; the dialog names it first.
QString openFailedText(const QString &path, const QString &reason)
{
    return QStringLiteral("A projekt nem nyitható meg:\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString saveFailedText(const QString &path, const QString &reason)
{
    return QStringLiteral("A projekt nem menthető:\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// toPlainText() would turn no-break spaces into plain ones, which a project
// file must keep; only the block and line separators become line breaks.
QString editorText(const QPlainTextEdit &editor)
{
    QString text = editor.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Block by block, so that no-break spaces stay what the engine reads.
QStringList editorLines(const QTextDocument &document)
{
    // A document always has at least one block, so an empty editor gives a single empty line.
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    // Without auto-fill, a plain widget does not paint its Window colour.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

}  // namespace

MainWindow::MainWindow(UserDialogs *dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs)
{
    // With no dialogs given, the window makes and owns Qt ones; a given object is only borrowed
    // and must outlive the window.
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<QtUserDialogs>();
        m_dialogs = m_ownDialogs.get();
    }
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("VELORA-4"));
    setWindowIcon(workbenchIcon(Icons::application));
    m_runs = new RunController(this);
    m_inputFiles = new QFileSystemWatcher(this);
    // A change to a watched included file starts a reading at once, not after the typing pause.
    connect(m_inputFiles, &QFileSystemWatcher::fileChanged, this, &MainWindow::checkInputNow);

    auto *central = new QWidget(this);
    auto *work = new QHBoxLayout;
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    work->addWidget(buildNavigation());
    work->addWidget(buildPages(), 1);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(work, 1);
    layout->addWidget(buildHistoryPanel());
    setCentralWidget(central);

    // Ctrl+S saves from wherever the focus is in the window.
    actSave = new QAction(this);
    actSave->setObjectName(QStringLiteral("actSave"));
    actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSave->setShortcutContext(Qt::WindowShortcut);
    addAction(actSave);
    connect(actSave, &QAction::triggered, this, &MainWindow::sbProjektSaveClick);

    prognev = QStringLiteral("VELORA4");
    // lbBuild is made by buildHistoryPanel, so the layout has to be built before this line.
    lbBuild->setText(GetVersion());
    // A resize below the minimum is raised to it.
    setMinimumSize(990, 770);
    resize(1300, 900);
    centreOnScreen();

    // The calculation page exists by now, so projectReplaced can reset it and start the first
    // reading of the empty editor.
    m_history.clear();
    showCommandHistory();
    projectReplaced();

    sbAdatbevitel->setChecked(true);
    ShowMainPanel(tsAdatbevitel);
    // The indicator starts in its idle look.
    DrawFeedback(true);

    lbNevjegyVerzio->setText(GetVersion());

    // The update page is configured from these values, and its list is loaded at start-up.
    m_updatePage->configure({updateListUrl(), updaterUrl(), updatePublicKey(), GetVersion(), prognev});
    m_updatePage->reloadList();
}

MainWindow::~MainWindow() = default;

QWidget *MainWindow::buildNavigation()
{
    BalPanel = new QFrame(this);
    BalPanel->setObjectName(QStringLiteral("BalPanel"));
    BalPanel->setFixedWidth(100);
    fillBackground(BalPanel, maroon);

    auto *heading = new QLabel(QStringLiteral("Funkciók"), BalPanel);
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QPalette white = heading->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    heading->setPalette(white);

    sbAdatbevitel = new NavButton(QStringLiteral("sbAdatbevitel"), QStringLiteral("Adatbevitel"),
                                  workbenchIcon(Icons::input), BalPanel);
    sbSzamitas = new NavButton(QStringLiteral("sbSzamitas"), QStringLiteral("Számítás"),
                               workbenchIcon(Icons::calculation), BalPanel);
    sbFrissites = new NavButton(QStringLiteral("sbFrissites"), QStringLiteral("Frissítés"),
                                workbenchIcon(Icons::update), BalPanel);
    sbNevjegy = new NavButton(QStringLiteral("sbNevjegy"), QStringLiteral("Névjegy"),
                              workbenchIcon(Icons::about), BalPanel);
    sbSugo = new NavButton(QStringLiteral("sbSugo"), QStringLiteral("Súgó"),
                           workbenchIcon(Icons::help), BalPanel);
    sbKilepes = new NavButton(QStringLiteral("sbKilepes"), QStringLiteral("Kilépés"),
                              workbenchIcon(Icons::quit), BalPanel);

    auto *layout = new QVBoxLayout(BalPanel);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(6);
    layout->addWidget(heading);
    // A QButtonGroup is exclusive by default, so checking one navigation button unchecks the one
    // before. Kilépés belongs to the group too.
    m_navGroup = new QButtonGroup(this);
    for (NavButton *button :
         {sbAdatbevitel, sbSzamitas, sbFrissites, sbNevjegy, sbSugo, sbKilepes}) {
        m_navGroup->addButton(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);

    connect(sbAdatbevitel, &QToolButton::clicked, this, &MainWindow::sbAdatbevitelClick);
    connect(sbSzamitas, &QToolButton::clicked, this, &MainWindow::sbSzamitasClick);
    connect(sbFrissites, &QToolButton::clicked, this, &MainWindow::sbFrissitesClick);
    connect(sbNevjegy, &QToolButton::clicked, this, &MainWindow::sbNevjegyClick);
    connect(sbSugo, &QToolButton::clicked, this, &MainWindow::sbSugoClick);
    connect(sbKilepes, &QToolButton::clicked, this, &MainWindow::sbKilepesClick);
    return BalPanel;
}

QWidget *MainWindow::buildPages()
{
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_inputPage = new InputPage(this);
    tsAdatbevitel = m_inputPage;
    InputEditor *inMemo = m_inputPage->editor();
    // Re-highlighting changes formats only; the flag follows real edits.
    connect(inMemo->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                if (removed + added > 0)
                    InMemoChange();
            });
    connect(m_inputPage, &InputPage::newClicked, this, &MainWindow::sbProjektUjClick);
    connect(m_inputPage, &InputPage::openClicked, this, &MainWindow::sbProjektOpenClick);
    connect(m_inputPage, &InputPage::saveClicked, this, &MainWindow::sbProjektSaveClick);
    connect(m_inputPage, &InputPage::saveAsClicked, this, &MainWindow::sbProjektSaveAsClick);
    connect(m_inputPage, &InputPage::dxfImportRequested, this, &MainWindow::btDXFClick);
    connect(m_inputPage, &InputPage::checkWanted, this, &MainWindow::checkInputNow);
    connect(m_inputPage, &InputPage::inputChecked, this, &MainWindow::inputChecked);

    // The callback lets the calculation page put its save question and unsaved warning through
    // saveBeforeRun.
    m_calculationPage = new CalculationPage(
        m_project, *m_runs, m_history, m_dialogs,
        [this](const QString &question, const QString &warning) {
            return saveBeforeRun(question, warning);
        },
        this);
    tsSzamitas = m_calculationPage;
    connect(m_calculationPage, &CalculationPage::historyChanged, this,
            &MainWindow::showCommandHistory);
    connect(m_calculationPage, &CalculationPage::ticked, this, [this] { DrawFeedback(false); });
    // While the calculation page is busy, the update button is disabled and each tick moves the
    // indicator; going idle brings back the idle look.
    connect(m_calculationPage, &CalculationPage::idleChanged, this, [this](bool idle) {
        sbFrissites->setEnabled(idle);
        DrawFeedback(idle);
    });
    // DirectConnection: readInputNow runs inside the emit, so the reading is noted before the
    // calculation page goes on.
    connect(m_calculationPage, &CalculationPage::settleInputReading, this,
            &MainWindow::readInputNow, Qt::DirectConnection);
    connect(m_calculationPage, &CalculationPage::inputErrorFound, this,
            &MainWindow::showInputError);
    connect(m_calculationPage->mapPanel(), &NoiseMapPanel::applyRequested, this,
            &MainWindow::applyVariant);
    // A project error switches to the input page and puts the caret on its line; an included
    // file's error opens a read-only view instead.
    connect(m_calculationPage, &CalculationPage::errorLineWanted, this,
            [this](const InputCheckResult &error) {
                if (error.errorInProject) {
                    sbAdatbevitel->setChecked(true);
                    ShowMainPanel(tsAdatbevitel);
                    m_inputPage->editor()->goToLine(error.errorLine);
                    m_inputPage->editor()->setFocus();
                    return;
                }
                auto *view = new IncludedFileView(error.errorFile, error.errorLine,
                                                  error.errorText(), this);
                view->setAttribute(Qt::WA_DeleteOnClose);
                view->show();
            });
    tsProgramrol = buildAboutPage();
    tsSugo = buildHelpPage();
    tsFrissites = buildUpdatePage();
    // Navigation finds pages by widget pointer, not by index, so the stacking order does not
    // matter.
    for (QWidget *page : {tsAdatbevitel, tsSzamitas, tsProgramrol, tsSugo, tsFrissites})
        PageControl1->addWidget(page);
    return PageControl1;
}

QWidget *MainWindow::newPage(const char *name, PageHeader *header)
{
    auto *page = new QWidget(this);
    page->setObjectName(QLatin1String(name));
    // The header is reparented to the page and becomes the first widget of its margin-free column.
    header->setParent(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    return page;
}

QWidget *MainWindow::buildHistoryPanel()
{
    ParancsHistoryPanel = new QFrame(this);
    ParancsHistoryPanel->setObjectName(QStringLiteral("ParancsHistoryPanel"));
    ParancsHistoryPanel->setFixedHeight(81);

    lbFuttatottParancsLista = new QPlainTextEdit(ParancsHistoryPanel);
    lbFuttatottParancsLista->setObjectName(QStringLiteral("lbFuttatottParancsLista"));
    lbFuttatottParancsLista->setReadOnly(true);
    lbFuttatottParancsLista->setFont(
        fixedPitchFont(QStringLiteral("Courier New")));
    lbFuttatottParancsLista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lbFuttatottParancsLista->setFixedHeight(55);
    lbFuttatottParancsLista->setFocusPolicy(Qt::NoFocus);

    Panel10 = new QFrame(ParancsHistoryPanel);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Panel10->setFixedHeight(25);
    // The run indicator block is moved by hand along the strip, outside any layout.
    FutShape = new QFrame(Panel10);
    FutShape->setObjectName(QStringLiteral("FutShape"));
    FutShape->setFixedSize(40, 25);
    FutShape->setFrameShape(QFrame::Box);
    fillBackground(FutShape, silver);
    FutShape->move(0, 0);
    lbBuild = new QLabel(Panel10);
    lbBuild->setObjectName(QStringLiteral("lbBuild"));
    lbBuild->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *strip = new QHBoxLayout(Panel10);
    strip->setContentsMargins(0, 0, 6, 0);
    strip->addStretch(1);
    strip->addWidget(lbBuild);

    auto *layout = new QVBoxLayout(ParancsHistoryPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(lbFuttatottParancsLista);
    layout->addWidget(Panel10);
    return ParancsHistoryPanel;
}

void MainWindow::centreOnScreen()
{
    // Without a screen the position is left as it is. rect() leaves out the window frame, so the
    // centring ignores the frame.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::ShowMainPanel(QWidget *ATabSheet)
{
    PageControl1->setCurrentWidget(ATabSheet);
}

// Presses again the button of the page on show, for example after a Számítás click that did not
// switch pages. Kilépés has no page and is never pressed here.
void MainWindow::markShownPage()
{
    const QWidget *shown = PageControl1->currentWidget();
    const std::pair<QWidget *, NavButton *> pairs[] = {
        {tsAdatbevitel, sbAdatbevitel}, {tsSzamitas, sbSzamitas}, {tsFrissites, sbFrissites},
        {tsProgramrol, sbNevjegy},      {tsSugo, sbSugo}};
    for (const auto &[page, button] : pairs)
        if (page == shown)
            button->setChecked(true);
}

void MainWindow::Bevitelcim()
{
    // Both page headers take their small texts from the project path and the unsaved flag.
    const ProjectHeaders texts = headers(m_project.futid, m_project.sc_changed);
    m_inputPage->header()->setSmallText(texts.input);
    m_calculationPage->header()->setSmallText(texts.calculation);
}

QString MainWindow::GetVersion() const
{
    return versionText();
}

void MainWindow::showCommandHistory()
{
    lbFuttatottParancsLista->setPlainText(m_history.text());
    // Scrolls to the end, so the newest command is in view.
    lbFuttatottParancsLista->moveCursor(QTextCursor::End);
}

void MainWindow::LBoxTorles()
{
    m_history.removeBlankLines();
    showCommandHistory();
}

// alap true gives the idle look: the indicator is hidden and its position state is reset. false
// moves the indicator one step along a yellow strip, to the x that m_feedback.tick works out from
// the strip width and the block width.
void MainWindow::DrawFeedback(bool alap)
{
    if (alap) {
        FutShape->hide();
        m_feedback.reset();
        fillBackground(Panel10, QApplication::palette().color(QPalette::Button));
        return;
    }
    FutShape->show();
    FutShape->raise();
    fillBackground(Panel10, runningStrip);
    FutShape->move(m_feedback.tick(Panel10->width(), FutShape->width()), 0);
}

// Runs for each edit that adds or removes characters, including the ones made by clear and
// setPlainText.
void MainWindow::InMemoChange()
{
    m_project.sc_changed = true;
    Bevitelcim();
    // A figure measured on the old text says nothing of the new one; the
    // labels keep theirs until the slider or the next test run.
    m_calculationPage->inputEdited();
    // Until the new text is read, no result counts as made from it.
    m_project.results.inputEdited();
    m_calculationPage->refreshResultNotices();
    m_inputPage->checkLater();
}

// Text that the file's encoding can hold is read exactly as a save would write it.
QByteArray MainWindow::inputBytes() const
{
    const QString text = editorText(*m_inputPage->editor());
    const EncodedText encoded = encodeTextFile(text, m_project.format);
    // Text the file's code page cannot hold cannot be saved either; the
    // engine still reads it as UTF-8.
    return encoded.lossy ? text.toUtf8() : encoded.bytes;
}

// A reading asked while the text matches the saved file keeps its serial. When that result
// arrives, inputChecked treats it as made from the saved file. While edits are pending, the serial
// of the last saved-state reading stays.
void MainWindow::checkInputNow()
{
    const quint64 serial = m_inputPage->checkNow(inputBytes(), m_project.futid);
    if (!m_project.sc_changed)
        m_savedTextCheck = serial;
}

// A synchronous reading through checkInput. Its result is noted, but the input page's mark and
// notice are left as they are.
void MainWindow::readInputNow()
{
    InputCheckResult result = checkInput(inputBytes(), m_project.futid);
    noteReading(result, !m_project.sc_changed);
}

// Keeps the latest valid modification time among the files the reading used; with no valid time,
// newest stays invalid. A result carrying a plan also becomes the current input, keyed by its grid
// hash.
void MainWindow::noteReading(const InputCheckResult &result, bool asSaved)
{
    QDateTime newest;
    for (const QString &file : result.files) {
        const QDateTime changed = QFileInfo(file).lastModified();
        if (changed.isValid() && (!newest.isValid() || changed > newest))
            newest = changed;
    }
    m_project.results.inputRead({result.vipHash, result.gridHash}, asSaved, newest);
    if (result.plan)
        m_project.currentInput = {result.gridHash, result.plan};
    m_calculationPage->refreshResultNotices();
}

void MainWindow::inputChecked(const InputCheckResult &result)
{
    // Every old path is dropped and the list is built again from this reading; paths that no
    // longer exist are left out, and an unnamed project watches nothing.
    noteReading(result, result.serial == m_savedTextCheck);

    // A file replaced by a save is a new file to the watcher.
    if (!m_inputFiles->files().isEmpty())
        m_inputFiles->removePaths(m_inputFiles->files());
    QStringList existing;
    for (const QString &file : result.files)
        if (QFileInfo::exists(file))
            existing << file;
    if (m_project.named() && !existing.isEmpty())
        m_inputFiles->addPaths(existing);
}

void MainWindow::showInputError(const InputCheckResult &error)
{
    m_inputPage->showError(error);
    // The input page opens on the line, whenever the user goes there.
    if (error.errorInProject)
        m_inputPage->editor()->goToLine(error.errorLine);
}

// Clears futmag, the page's mark and notice, and the calculation page's state, refreshes the
// headers, then reads the text at once. futid must already hold the new path, because the reading
// resolves included files from it.
void MainWindow::projectReplaced()
{
    m_project.futmag.clear();
    m_inputPage->forgetCheck();
    m_calculationPage->projectChanged();
    Bevitelcim();
    checkInputNow();
}

// True means go on: nothing is unsaved, the user declined to save, or the save succeeded. It is
// false only when a wanted save failed or was cancelled.
bool MainWindow::saveFirstIfWanted()
{
    if (!m_project.sc_changed || !m_dialogs->askYesNo(this, saveFirstQuestion()))
        return true;
    return sbProjektSaveClick();
}

// Yes leads to a save, and a failed or cancelled save stops the run. No warns with unsavedWarning
// only for a named project, because an unnamed one gets the no-project warning next. The result is
// true only for a named project.
bool MainWindow::saveBeforeRun(const QString &question, const QString &unsavedWarning)
{
    if (m_project.sc_changed) {
        if (m_dialogs->askYesNo(this, question)) {
            if (!sbProjektSaveClick())
                return false;
        } else if (m_project.named()) {
            m_dialogs->warn(this, unsavedWarning);
        }
    }
    // An unnamed project has no file the engine could read.
    if (!m_project.named()) {
        m_dialogs->warn(this, RunTexts::noProject());
        return false;
    }
    return true;
}

void MainWindow::sbProjektUjClick()
{
    if (!saveFirstIfWanted())
        return;
    // Clearing the text fires contentsChange, which sets sc_changed and starts the delayed check.
    // The lines below set the flag back, and forgetCheck inside projectReplaced stops that timer.
    m_inputPage->editor()->clear();
    m_project.format = newProjectFormat();
    m_project.futid.clear();
    m_project.sc_changed = false;
    projectReplaced();
}

void MainWindow::sbProjektOpenClick()
{
    if (!saveFirstIfWanted())
        return;
    const QString path = m_dialogs->chooseOpenFile(this);
    if (path.isEmpty())
        return;
    openProjectFile(path);
}

bool MainWindow::openProjectFile(const QString &path)
{
    // Relative paths and ".." parts are resolved, so futid holds an absolute, cleaned path.
    const QString fullPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The whole file is read before anything changes, so a file that cannot
    // be read leaves the editor and the project as they were.
    const ProjectFileRead read = readProjectFile(fullPath);
    if (!read.ok) {
        m_dialogs->error(this, openFailedText(fullPath, read.error));
        return false;
    }
    // setPlainText also empties the undo history: undo never reaches back
    // into the previous project.
    m_inputPage->editor()->setPlainText(read.decoded.text);
    m_project.format = read.decoded.format;
    m_project.sc_changed = false;
    m_project.futid = fullPath;
    projectReplaced();
    return true;
}

bool MainWindow::sbProjektSaveClick()
{
    // An unnamed project is saved through the Save As dialog, and that result is returned.
    if (!m_project.named())
        return sbProjektSaveAsClick();
    return writeProject(m_project.futid);
}

bool MainWindow::sbProjektSaveAsClick()
{
    const QString path = m_dialogs->chooseSaveFile(this);
    // An empty path means the dialog was cancelled, and it counts as a failed save.
    if (path.isEmpty())
        return false;
    return writeProject(path);
}

// On failure, futid and the unsaved flag stay as they were. On success the written path becomes
// the project's path, so Save As moves the project.
bool MainWindow::writeProject(const QString &path)
{
    const ProjectFileWrite written =
        writeProjectFile(path, editorText(*m_inputPage->editor()), m_project.format);
    if (!written.ok) {
        m_dialogs->error(this, saveFailedText(path, written.error));
        return false;
    }
    m_project.futid = path;
    m_project.sc_changed = false;
    Bevitelcim();
    // Every save is read again: the files it includes are found from its
    // folder now.
    checkInputNow();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Leaving for an update asks nothing; it stops the runs and closes.
    if (m_leavingForUpdate) {
        m_runs->stopAll();
        event->accept();
        return;
    }
    // A grid run may take hours: it is ended only when the user says so.
    if (m_runs->anyActive() && !m_dialogs->askYesNo(this, runningCloseQuestion())) {
        event->ignore();
        return;
    }
    bool leave = true;
    if (m_project.sc_changed) {
        switch (m_dialogs->askCloseSave(this, closeQuestion())) {
        case UserDialogs::CloseAnswer::Save:
            // A cancelled or failed save keeps the window and the edits.
            leave = sbProjektSaveClick();
            break;
        case UserDialogs::CloseAnswer::Discard:
            break;
        case UserDialogs::CloseAnswer::Stay:
            leave = false;
            break;
        }
    }
    if (!leave) {
        // The child goes on as if nothing had been asked.
        event->ignore();
        return;
    }
    // Runs are stopped only once the window is sure to close.
    m_runs->stopAll();
    event->accept();
}

void MainWindow::sbAdatbevitelClick()
{
    ShowMainPanel(tsAdatbevitel);
}

void MainWindow::sbSzamitasClick()
{
    // The calculation page gets the editor's lines block by block; false keeps the page on show.
    if (!m_calculationPage->scan(editorLines(*m_inputPage->editor()->document()))) {
        // The page is not shown; the button of the one on show stays pressed.
        markShownPage();
        return;
    }
    ShowMainPanel(tsSzamitas);
}

void MainWindow::sbKilepesClick()
{
    // Goes through closeEvent, so the same questions about runs and unsaved edits are asked.
    close();
}
