#include "ui/main_window.h"

#include <QAction>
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
#include <QTextDocument>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "core/cpu_topology.h"
#include "core/project_file.h"
#include "core/project_paths.h"
#include "core/update_verify.h"
#include "core/version_text.h"
#include "ui/dialogs.h"
#include "ui/editor_panel.h"
#include "ui/icons.h"
#include "ui/input_editor.h"
#include "ui/nav_button.h"
#include "ui/page_header.h"
#include "ui/update_page.h"
#include "ui/preferred_font.h"

namespace {

const QColor maroon(0x80, 0x00, 0x00);
const QColor silver(0xC0, 0xC0, 0xC0);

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

void fillBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

}  // namespace

MainWindow::MainWindow(UserDialogs *dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_fileFormat(newProjectFormat())
{
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<QtUserDialogs>();
        m_dialogs = m_ownDialogs.get();
    }
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("VELORA-4"));
    setWindowIcon(workbenchIcon(Icons::application));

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
    lbBuild->setText(GetVersion());
    // A resize below the minimum is raised to it.
    setMinimumSize(990, 770);
    resize(1300, 900);
    centreOnScreen();

    futid.clear();
    inMemo->clear();
    m_history.clear();
    showCommandHistory();
    sc_changed = false;
    Bevitelcim();

    teszt_futido = 0;
    RefreshRunButtons(true);

    sbAdatbevitel->setChecked(true);
    ShowMainPanel(tsAdatbevitel);

    // The slider offers every processor the workbench may use; the estimate
    // divides the work among the physical cores only.
    m_physicalCores = physicalCoreCount();
    tbCPUszal->setRange(1, QThread::idealThreadCount());
    SetCpuThreads(1);

    lbNevjegyVerzio->setText(GetVersion());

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
    tsAdatbevitel = buildInputPage();
    tsSzamitas = buildCalculationPage();
    tsProgramrol = buildAboutPage();
    tsSugo = buildHelpPage();
    tsFrissites = buildUpdatePage();
    for (QWidget *page : {tsAdatbevitel, tsSzamitas, tsProgramrol, tsSugo, tsFrissites})
        PageControl1->addWidget(page);
    return PageControl1;
}

QWidget *MainWindow::newPage(const char *name, PageHeader *header)
{
    auto *page = new QWidget(this);
    page->setObjectName(QLatin1String(name));
    header->setParent(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    return page;
}

QWidget *MainWindow::buildInputPage()
{
    // The small header is filled in by Bevitelcim.
    m_inputHeader = new PageHeader(workbenchIcon(Icons::input), QString(),
                                   QStringLiteral("Bemeneti fájl szerkesztés"));
    QWidget *page = newPage("tsAdatbevitel", m_inputHeader);

    FajlPanel = new QFrame(page);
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
    connect(sbProjektUj, &QToolButton::clicked, this, &MainWindow::sbProjektUjClick);
    connect(sbProjektOpen, &QToolButton::clicked, this, &MainWindow::sbProjektOpenClick);
    connect(sbProjektSave, &QToolButton::clicked, this, &MainWindow::sbProjektSaveClick);
    connect(sbProjektSaveAs, &QToolButton::clicked, this, &MainWindow::sbProjektSaveAsClick);

    pcBemenet = new QTabWidget(page);
    pcBemenet->setObjectName(QStringLiteral("pcBemenet"));
    auto *inputTab = new QWidget(pcBemenet);
    inMemo = new InputEditor(inputTab);
    inMemo->setObjectName(QStringLiteral("inMemo"));
    auto *editing = new EditorPanel(inMemo, inputTab);
    connect(editing, &EditorPanel::dxfImportRequested, this, &MainWindow::btDXFClick);
    auto *tabLayout = new QHBoxLayout(inputTab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(inMemo, 1);
    tabLayout->addWidget(editing);
    pcBemenet->addTab(inputTab, QStringLiteral("Bemeneti adatok"));

    // Re-highlighting changes formats only; the flag follows real edits.
    connect(inMemo->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                if (removed + added > 0)
                    InMemoChange();
            });

    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    layout->addWidget(FajlPanel);
    layout->addWidget(pcBemenet, 1);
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
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::ShowMainPanel(QWidget *ATabSheet)
{
    PageControl1->setCurrentWidget(ATabSheet);
}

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
    const ProjectHeaders texts = headers(futid, sc_changed);
    m_inputHeader->setSmallText(texts.input);
    m_calculationHeader->setSmallText(texts.calculation);
    futnev = withoutExtension(futid);
}

QString MainWindow::GetVersion() const
{
    return versionText();
}

void MainWindow::showCommandHistory()
{
    lbFuttatottParancsLista->setPlainText(m_history.text());
    lbFuttatottParancsLista->moveCursor(QTextCursor::End);
}

void MainWindow::LBoxTorles()
{
    m_history.removeBlankLines();
    showCommandHistory();
}

void MainWindow::InMemoChange()
{
    sc_changed = true;
    Bevitelcim();
    // A figure measured on the old text says nothing of the new one; the
    // labels keep theirs until the slider or the next test run.
    teszt_futido = 0;
}

bool MainWindow::saveFirstIfWanted()
{
    if (!sc_changed || !m_dialogs->askYesNo(this, saveFirstQuestion()))
        return true;
    return sbProjektSaveClick();
}

void MainWindow::sbProjektUjClick()
{
    if (!saveFirstIfWanted())
        return;
    inMemo->clear();
    m_fileFormat = newProjectFormat();
    futid.clear();
    sc_changed = false;
    Bevitelcim();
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
    inMemo->setPlainText(read.decoded.text);
    m_fileFormat = read.decoded.format;
    sc_changed = false;
    futid = fullPath;
    Bevitelcim();
    return true;
}

bool MainWindow::sbProjektSaveClick()
{
    if (futid.isEmpty())
        return sbProjektSaveAsClick();
    return writeProject(futid);
}

bool MainWindow::sbProjektSaveAsClick()
{
    const QString path = m_dialogs->chooseSaveFile(this);
    if (path.isEmpty())
        return false;
    return writeProject(path);
}

bool MainWindow::writeProject(const QString &path)
{
    const ProjectFileWrite written = writeProjectFile(path, editorText(*inMemo), m_fileFormat);
    if (!written.ok) {
        m_dialogs->error(this, saveFailedText(path, written.error));
        return false;
    }
    futid = path;
    sc_changed = false;
    Bevitelcim();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_leavingForUpdate) {
        stopChildren();
        event->accept();
        return;
    }
    // A grid run may take hours: it is ended only when the user says so.
    if (childRunning() && !m_dialogs->askYesNo(this, runningCloseQuestion())) {
        event->ignore();
        return;
    }
    bool leave = true;
    if (sc_changed) {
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
    stopChildren();
    event->accept();
}

void MainWindow::sbAdatbevitelClick()
{
    ShowMainPanel(tsAdatbevitel);
}

void MainWindow::sbKilepesClick()
{
    close();
}
