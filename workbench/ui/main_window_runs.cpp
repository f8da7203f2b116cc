// The calculation page: the scan of the input, the engine's three runs, the
// live output, the run indicator and the button states.
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

#include "core/command_lines.h"
#include "core/input_scan.h"
#include "core/project_paths.h"
#include "core/run_estimate.h"
#include "core/run_log.h"
#include "runner/console_runner.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/input_editor.h"
#include "ui/nav_button.h"
#include "ui/noise_map_view.h"
#include "ui/output_pane.h"
#include "ui/page_header.h"
#include "ui/run_texts.h"

namespace {

// Full yellow, painted on the feedback strip while any run is in progress; the idle strip takes
// the palette's button colour instead.
const QColor runningStrip(0xFF, 0xFF, 0x00);

// Asked before a calculation or a test for a test point when the input has unsaved changes.
QString vipSaveQuestion()
{
    return QStringLiteral("A projekt bemeneti fájl megváltozott a legutóbbi mentés óta. "
                          "Kívánja előbb elmenteni?");
}

// The same question, worded for the receptor-grid run.
QString gridSaveQuestion()
{
    return QStringLiteral("A jelenlegi projekt bemeneti fájl megváltozott a legutóbbi mentés "
                          "óta. Kívánja előbb elmenteni?");
}

// Shown when the user declines to save a named project, so the engine reads the older file.
QString calculationOnDisk()
{
    return QStringLiteral("A számítás a fájlrendszerben elérhető változattal történik!");
}

QString testOnDisk()
{
    return QStringLiteral("A tesztelés a fájlrendszerben elérhető változattal történik!");
}

// Shown when the receptor grid's y or dy from the last scan is zero or negative.
QString badGridData()
{
    return QStringLiteral("A receptorháló adataiban nem értelmezhető értékek vannak megadva. "
                          "Kérjük javítsa!");
}

// The file's path in the platform's separators, then the reason the save failed.
QString logFailedText(const QString &path, const QString &reason)
{
    return QStringLiteral("A futás eredménye nem menthető:\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Buttons are built without a caption; RefreshRunButtons writes it.
QPushButton *runButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(40);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

// Each time label starts with the no-estimate text until a test measurement gives a figure.
QLabel *timeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(noEstimateText(), parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Without autoFillBackground the Window colour set here would not be painted.
void paintStrip(QWidget *strip, const QColor &colour)
{
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, colour);
    strip->setPalette(palette);
}

// Block by block, so that no-break spaces stay what the engine reads.
QStringList editorLines(const QTextDocument &document)
{
    // Each text block becomes one line, so the scan sees the editor's lines whatever line breaks
    // were loaded.
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

}  // namespace

QWidget *MainWindow::buildCalculationPage()
{
    // The header is created with an empty title.
    m_calculationHeader = new PageHeader(workbenchIcon(Icons::calculation), QString(),
                                         QStringLiteral("Hangterjedés számítás és kontúrozás"));
    QWidget *page = newPage("tsSzamitas", m_calculationHeader);
    // The runners are made before the buttons, and their signals are wired to this window's slots
    // at once.
    createRunners();

    // The timer ticks every 100 ms while a run is active: RefreshRunButtons(false) starts it and
    // RefreshRunButtons(true) stops it; each tick moves the feedback shape and the elapsed-time
    // label.
    Futtimer = new QTimer(this);
    Futtimer->setObjectName(QStringLiteral("Futtimer"));
    Futtimer->setInterval(100);
    connect(Futtimer, &QTimer::timeout, this, &MainWindow::FuttimerTimer);

    auto *groups = new QHBoxLayout;
    groups->setContentsMargins(6, 6, 6, 6);
    // Run groups and contour group share the row 2 to 1.
    groups->addWidget(buildRunGroups(page), 2);
    groups->addWidget(buildContourGroup(page), 1);

    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    layout->addLayout(groups);
    layout->addWidget(buildOutputTabs(page), 1);
    return page;
}

QWidget *MainWindow::buildRunGroups(QWidget *page)
{
    auto *runs = new QWidget(page);

    gbVIP = new QGroupBox(QStringLiteral("Hangterjedés számítás vizsgálati pontra"), runs);
    gbVIP->setObjectName(QStringLiteral("gbVIP"));
    sbVIP = runButton("sbVIP", gbVIP);
    auto *vip = new QVBoxLayout(gbVIP);
    vip->addWidget(sbVIP);
    vip->addStretch(1);

    gbREC = new QGroupBox(
        QStringLiteral("Hangterjedés számítás receptorhálóra / zajtérkép készítés"), runs);
    gbREC->setObjectName(QStringLiteral("gbREC"));
    sbTeszt = runButton("sbTeszt", gbREC);
    sbFuttat = runButton("sbFuttat", gbREC);
    tbCPUszal = new QSlider(Qt::Horizontal, gbREC);
    tbCPUszal->setObjectName(QStringLiteral("tbCPUszal"));
    // One step per page key, so each press moves the thread count by exactly one.
    tbCPUszal->setPageStep(1);
    tbCPUszal->setTickPosition(QSlider::TicksBothSides);
    tbCPUszal->setTickInterval(1);
    tbCPUszal->setToolTip(QStringLiteral("Számításhoz használandó CPU szálak száma"));

    FutasidoPanel = new QFrame(gbREC);
    FutasidoPanel->setObjectName(QStringLiteral("FutasidoPanel"));
    FutasidoPanel->setFrameShape(QFrame::StyledPanel);
    lbBecsultFutas = timeLabel("lbBecsultFutas", FutasidoPanel);
    lbCPUszal = timeLabel("lbCPUszal", FutasidoPanel);
    lbValosFutas = timeLabel("lbValosFutas", FutasidoPanel);
    auto *times = new QGridLayout(FutasidoPanel);
    times->addWidget(new QLabel(QStringLiteral("Becsült futásidő:"), FutasidoPanel), 0, 0);
    times->addWidget(lbBecsultFutas, 0, 1);
    times->addWidget(new QLabel(QStringLiteral("CPU-szál:"), FutasidoPanel), 1, 0);
    times->addWidget(lbCPUszal, 1, 1);
    times->addWidget(new QLabel(QStringLiteral("Valós futásidő:"), FutasidoPanel), 2, 0);
    times->addWidget(lbValosFutas, 2, 1);
    times->setColumnStretch(1, 1);

    // The two buttons one above the other: side by side, with the widest
    // thread count in the caption, they would not fit the window's
    // smallest width.
    auto *rec = new QVBoxLayout(gbREC);
    rec->addWidget(sbTeszt);
    rec->addWidget(sbFuttat);
    rec->addWidget(tbCPUszal);
    rec->addWidget(FutasidoPanel);

    auto *layout = new QHBoxLayout(runs);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbVIP, 1);
    layout->addWidget(gbREC, 2);

    // A run button's click both starts a run and, while captioned STOP, stops it; the slots tell
    // the two apart by the caption.
    connect(sbVIP, &QPushButton::clicked, this, &MainWindow::sbVIPClick);
    connect(sbTeszt, &QPushButton::clicked, this, &MainWindow::sbTesztClick);
    connect(sbFuttat, &QPushButton::clicked, this, &MainWindow::sbFuttatClick);
    connect(tbCPUszal, &QSlider::valueChanged, this, &MainWindow::tbCPUszalChange);
    return runs;
}

QTabWidget *MainWindow::buildOutputTabs(QWidget *page)
{
    pcKimenet = new QTabWidget(page);
    pcKimenet->setObjectName(QStringLiteral("pcKimenet"));
    // Each pane is built inside its own tab; the pair is taken apart by std::tie into the tab and
    // pane members.
    auto addPane = [this](const char *tabName, const char *paneName, const QString &title) {
        auto *tab = new QWidget(pcKimenet);
        tab->setObjectName(QLatin1String(tabName));
        auto *pane = new OutputPane(QLatin1String(paneName), tab);
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pane);
        pcKimenet->addTab(tab, title);
        return std::pair{tab, pane};
    };
    std::tie(tsVIP, OutMemoVIP) =
        addPane("tsVIP", "OutMemoVIP", QStringLiteral("VIZSG.PONT számítás eredmények"));
    std::tie(tsRECH, OutMemoRECH) =
        addPane("tsRECH", "OutMemoRECH", QStringLiteral("REC.HÁLÓ számítás eredmények"));
    std::tie(tsKONTUR, OutMemoKONTUR) =
        addPane("tsKONTUR", "OutMemoKONTUR", QStringLiteral("KONTÚROZÁS eredmények"));

    // The noise map's tab is there only while a map of this project is.
    tsTERKEP = new QWidget(pcKimenet);
    tsTERKEP->setObjectName(QStringLiteral("tsTERKEP"));
    imgZajterkep = new NoiseMapView(tsTERKEP);
    auto *map = new QVBoxLayout(tsTERKEP);
    map->setContentsMargins(0, 0, 0, 0);
    map->addWidget(imgZajterkep);
    // addTab returns the new tab's index, used at once to hide it.
    pcKimenet->setTabVisible(pcKimenet->addTab(tsTERKEP, QStringLiteral("ZAJTÉRKÉP")), false);
    return pcKimenet;
}

void MainWindow::createRunners()
{
    // Each runner has this window as parent, so it is deleted with the window.
    auto runner = [this](const char *name) {
        auto *created = new ConsoleRunner(this);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    DosComVelora = runner("DosComVelora");
    DosComTeszt = runner("DosComTeszt");
    DosComKontur = runner("DosComKontur");
    DosComDxf = runner("DosComDxf");
    DosComTerkep = runner("DosComTerkep");

    // The engine runner feeds the shown output pane both partial characters and whole lines.
    connect(DosComVelora, &ConsoleRunner::newChars, this, &MainWindow::DosComVeloraNewChar);
    connect(DosComVelora, &ConsoleRunner::newLine, this, &MainWindow::DosComVeloraNewLine);
    connect(DosComVelora, &ConsoleRunner::terminated, this, &MainWindow::DosComVeloraTerminated);
    connect(DosComTeszt, &ConsoleRunner::newLine, this, &MainWindow::DosComTesztNewLine);
    connect(DosComTeszt, &ConsoleRunner::terminated, this, &MainWindow::DosComTesztTerminated);
    // gnuplot's own words are not shown.
    connect(DosComKontur, &ConsoleRunner::terminated, this, &MainWindow::DosComKonturTerminated);
    // The converter writes to the contour page as the engine writes to its own.
    connect(DosComDxf, &ConsoleRunner::newChars, this, &MainWindow::DosComVeloraNewChar);
    // DXF conversion output goes through the engine's handlers, so it lands in whatever pane
    // outmemo points to.
    connect(DosComDxf, &ConsoleRunner::newLine, this, &MainWindow::DosComVeloraNewLine);
    connect(DosComDxf, &ConsoleRunner::terminated, this, &MainWindow::DosComDxfTerminated);
    connect(DosComTerkep, &ConsoleRunner::newChars, this, &MainWindow::DosComTerkepNewChar);
    connect(DosComTerkep, &ConsoleRunner::newLine, this, &MainWindow::DosComTerkepNewLine);
    connect(DosComTerkep, &ConsoleRunner::terminated, this, &MainWindow::DosComTerkepTerminated);
}

// True as soon as any of the five runners is running.
bool MainWindow::childRunning() const
{
    for (const ConsoleRunner *runner :
         {DosComVelora, DosComTeszt, DosComKontur, DosComDxf, DosComTerkep})
        if (runner->isRunning())
            return true;
    return false;
}

// Every runner is told to stop, whether running or not.
void MainWindow::stopChildren()
{
    for (ConsoleRunner *runner : {DosComVelora, DosComTeszt, DosComKontur, DosComDxf, DosComTerkep})
        runner->stop();
}

// The selected height is remembered before the list is rebuilt, and both permissions are cleared
// first, so a failing scan leaves them as the scan set them rather than as the previous one did.
void MainWindow::sbSzamitasClick()
{
    const int remembered = cbMag->currentIndex();
    lehetREC = false;
    lehetVIP = false;
    const ScanResult scan = scanInput(editorLines(*inMemo->document()));
    {
        // cbMagChange runs once, when the list is complete.
        const QSignalBlocker quiet(cbMag);
        cbMag->clear();
        cbMag->addItems(scan.heights);
        // reselectedHeight gets the old index and the new count, so a height list that shrank
        // cannot leave the selection pointing past its end.
        cbMag->setCurrentIndex(reselectedHeight(remembered, cbMag->count()));
    }
    lehetVIP = scan.lehetVIP;
    lehetREC = scan.lehetREC;
    // Grid values are overwritten only when the scan found them; otherwise the previous ones stay
    // in use.
    if (scan.REC_y)
        REC_y = *scan.REC_y;
    if (scan.REC_dy)
        REC_dy = *scan.REC_dy;
    if (!scan.error.isEmpty()) {
        // The page is not shown; the button of the one on show stays pressed.
        m_dialogs->error(this, scan.error);
        markShownPage();
        return;
    }
    // Called by hand because the signals were blocked while the list was filled.
    cbMagChange(cbMag->currentIndex());
    // While the timer runs a run is in progress, and its STOP caption must not be overwritten.
    if (!Futtimer->isActive())
        RefreshRunButtons(true);
    forgetNoiseMapOfAnotherProject();
    ShowMainPanel(tsSzamitas);
}

void MainWindow::cbMagChange(int)
{
    // The result suffix is derived from the chosen height and how many heights there are.
    futmag = heightSuffix(cbMag->currentText(), cbMag->count());
}

// Two modes: false marks a run as started; true restores every button to idle from the scan's
// permissions and the result files on disk.
void MainWindow::RefreshRunButtons(bool idle)
{
    if (!idle) {
        Futtimer->start();
        // The caller has captioned its button "STOP": that one stays usable.
        for (QPushButton *button : {sbVIP, sbTeszt, sbFuttat, sbKonturozas, sbDXF})
            button->setEnabled(button->text() == RunTexts::stop());
        tbCPUszal->setEnabled(false);
        sbFrissites->setEnabled(false);
        DrawFeedback(false);
        return;
    }
    sbVIP->setEnabled(lehetVIP);
    sbVIP->setText(RunTexts::vipIdle());
    sbTeszt->setEnabled(lehetREC);
    sbTeszt->setText(RunTexts::testIdle());
    sbFuttat->setEnabled(lehetREC);
    sbFuttat->setText(gridCaption(tbCPUszal->value()));
    tbCPUszal->setEnabled(lehetREC);

    // Without a project the names below would point into the current folder.
    const bool project = !futid.isEmpty();
    // Checks a result file of the current project and height, for example the .ktr file that makes
    // DXF export possible.
    auto exists = [this](const char *ext) {
        return QFileInfo::exists(resultPath(futid, futmag, QLatin1String(ext)));
    };
    // Contouring needs both the .mxc and the .dat result; a single missing one keeps it off.
    sbKonturozas->setEnabled(project && exists(".mxc") && exists(".dat"));
    sbKonturozas->setText(RunTexts::contourIdle());
    sbDXF->setEnabled(project && exists(".ktr"));
    sbDXF->setText(RunTexts::dxfIdle());

    sbFrissites->setEnabled(true);
    Futtimer->stop();
    DrawFeedback(true);
}

void MainWindow::DrawFeedback(bool alap)
{
    if (alap) {
        FutShape->hide();
        // The idle state forgets the animation position, so the next run starts the shape from its
        // beginning.
        m_feedback.reset();
        paintStrip(Panel10, QApplication::palette().color(QPalette::Button));
        return;
    }
    FutShape->show();
    // Raised so the moving shape is drawn above the strip it slides over.
    FutShape->raise();
    paintStrip(Panel10, runningStrip);
    // tick gets the strip's width and the shape's width and returns the shape's next x position.
    FutShape->move(m_feedback.tick(Panel10->width(), FutShape->width()), 0);
}

void MainWindow::tbCPUszalChange(int position)
{
    SetCpuThreads(position);
}

// Called from the slider and directly; the blocker keeps setValue from calling back into
// tbCPUszalChange and so into this method again.
void MainWindow::SetCpuThreads(int n)
{
    if (tbCPUszal->value() != n) {
        const QSignalBlocker quiet(tbCPUszal);
        tbCPUszal->setValue(n);
    }
    lbCPUszal->setText(threadsLabel(n));
    sbFuttat->setText(gridCaption(n));
    // Zero means no test measurement: both times are reset. Otherwise only the estimate is redrawn
    // from the measured time, the thread count and the physical core count, and the real run time
    // stays as it was.
    if (teszt_futido == 0) {
        lbBecsultFutas->setText(noEstimateText());
        lbValosFutas->setText(noEstimateText());
        return;
    }
    lbBecsultFutas->setText(formatEstimate(estimateSeconds(teszt_futido, n, m_physicalCores)));
}

// Returns true only when the project has a name after any save. A changed project is saved if the
// user wants; a failing save stops the run. Declining warns that the disk version is used, but
// only for a named project: an unnamed one gets only the no-project warning.
bool MainWindow::saveBeforeRun(const QString &question, const QString &unsavedWarning)
{
    if (sc_changed) {
        if (m_dialogs->askYesNo(this, question)) {
            if (!sbProjektSaveClick())
                return false;
        } else if (!futid.isEmpty()) {
            m_dialogs->warn(this, unsavedWarning);
        }
    }
    // An unnamed project has no file the engine could read.
    if (futid.isEmpty()) {
        m_dialogs->warn(this, RunTexts::noProject());
        return false;
    }
    return true;
}

// A history line is started before the list is cleared and the runner started.
void MainWindow::startRun(ConsoleRunner *runner, const QString &historySuffix)
{
    m_history.addStart(QDateTime::currentDateTime(), runner->command().display, historySuffix);
    LBoxTorles();
    runner->execute();
}

void MainWindow::sbVIPClick()
{
    // While captioned STOP the button stops the engine instead of starting it.
    if (sbVIP->text() == RunTexts::stop()) {
        DosComVelora->stop();
        return;
    }
    if (!saveBeforeRun(vipSaveQuestion(), calculationOnDisk()))
        return;
    pcKimenet->setCurrentWidget(tsVIP);
    outmemo = OutMemoVIP;
    outmemo->clearPane();
    outmemo->setEnabled(false);
    // The caption must be STOP before RefreshRunButtons(false), which keeps only STOP-captioned
    // buttons enabled.
    sbVIP->setText(RunTexts::stop());
    RefreshRunButtons(false);
    DosComVelora->setCommand(engineVip(futid));
    startRun(DosComVelora, QStringLiteral(" ..."));
}

void MainWindow::sbFuttatClick()
{
    if (sbFuttat->text() == RunTexts::stop()) {
        DosComVelora->stop();
        return;
    }
    if (!saveBeforeRun(gridSaveQuestion(), calculationOnDisk()))
        return;
    // The grid values come from the last scan of the input.
    if (REC_y <= 0 || REC_dy <= 0) {
        m_dialogs->warn(this, badGridData());
        return;
    }
    sbFuttat->setText(RunTexts::stop());
    RefreshRunButtons(false);
    pcKimenet->setCurrentWidget(tsRECH);
    outmemo = OutMemoRECH;
    outmemo->clearPane();
    outmemo->setEnabled(false);
    DosComVelora->setCommand(engineGrid(futid, tbCPUszal->value()));
    // The clock starts just before the engine, and FuttimerTimer shows its elapsed seconds.
    calc_start.start();
    startRun(DosComVelora, QStringLiteral(" ..."));
}

void MainWindow::sbTesztClick()
{
    if (sbTeszt->text() == RunTexts::stop()) {
        DosComTeszt->stop();
        return;
    }
    if (!saveBeforeRun(vipSaveQuestion(), testOnDisk()))
        return;
    // The old measurement is dropped and the thread count set to one, which shows the no-estimate
    // text while the test runs.
    teszt_futido = 0;
    SetCpuThreads(1);
    sbTeszt->setText(RunTexts::stop());
    RefreshRunButtons(false);
    tesztmemo.clear();
    // A measurement, not a calculation: no history line, no output page.
    DosComTeszt->setCommand(engineTest(futid));
    // Started directly, bypassing startRun, so the history and the output list are left alone.
    DosComTeszt->execute();
}

void MainWindow::FuttimerTimer()
{
    // outmemo is null until a calculation or conversion has chosen a pane.
    if (outmemo)
        outmemo->onTick();
    DrawFeedback(false);
    if (sbFuttat->text() == RunTexts::stop())
        lbValosFutas->setText(formatElapsed(calc_start.elapsed() / 1000));
}

void MainWindow::DosComVeloraNewChar(const QString &NewChar)
{
    if (outmemo)
        outmemo->onChars(NewChar);
}

void MainWindow::DosComVeloraNewLine(const QString &NewLine, OutputType type)
{
    if (outmemo)
        outmemo->onLine(NewLine, type);
}

// One runner serves both the test-point and the grid run; which one ended is read from sbFuttat's
// caption, so this must happen before RefreshRunButtons(true) resets it.
void MainWindow::DosComVeloraTerminated(const QString &result)
{
    m_history.appendResult(result);
    showCommandHistory();
    if (result == RunTexts::ok()) {
        const bool grid = sbFuttat->text() == RunTexts::stop();
        // The log is written only for a run that reported success.
        writeRunLog(grid ? gridLogPath(futid, futmag) : vipLogPath(futid, futmag));
    }
    outmemo->setEnabled(true);
    RefreshRunButtons(true);
}

void MainWindow::writeRunLog(const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failing
    // run log leaves the old log whole.
    QSaveFile file(path);
    // The checks short-circuit: a file that does not open is not written, and a failed write is
    // not committed; any failure reports the file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(runLogBytes(outmemo->lines())) < 0 ||
        !file.commit())
        m_dialogs->error(this, logFailedText(path, file.errorString()));
}

void MainWindow::DosComTesztNewLine(const QString &NewLine, OutputType type)
{
    // Only whole lines are kept; partial output is ignored, as the figure is taken from the last
    // complete line.
    if (type == otEntireLine)
        tesztmemo.append(NewLine);
}

void MainWindow::DosComTesztTerminated(const QString &)
{
    // The buttons are restored first, so they return to idle even when the test was stopped or
    // gave no figure.
    RefreshRunButtons(true);
    if (DosComTeszt->isStopped())
        return;
    // The figure is read from the last line only; with no lines an empty string is parsed.
    const TestFigure figure = parseTestFigure(tesztmemo.isEmpty() ? QString() : tesztmemo.last());
    switch (figure.kind) {
    case TestFigure::Value:
        teszt_futido = figure.value;
        // Resets the slider to one thread and shows the estimate for it from the new measurement.
        SetCpuThreads(1);
        return;
    case TestFigure::Empty:
        // No figure: the engine said why, and the user should read it.
        pcKimenet->setCurrentWidget(tsRECH);
        // The test's lines are shown on the grid output page so the engine's explanation can be
        // read.
        OutMemoRECH->setLines(tesztmemo);
        return;
    case TestFigure::NotInteger:
        m_dialogs->error(this, figure.error);
        return;
    }
}
