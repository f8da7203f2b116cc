/*
 * Builds the calculation page's run buttons, thread slider, time panel and output tabs, and drives
 * every run through the shared RunController. A click either stops its own active run, or saves,
 * picks the output pane in outmemo, notes the input on disk, writes a history line and starts the
 * child. The controller's signals come back to runChanged, childOutput, childChars and
 * childFinished, which routes each end to a handler per kind that writes the log, updates the
 * project's result ledger and refreshes the notices. scan must be run on the editor's lines to set
 * lehetVIP, lehetREC and the height list before the run buttons enable. A test run measures the
 * engine, and its figure feeds the runtime estimate.
 */
#include "ui/calculation_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

#include "common/result_names.hpp"
#include "core/command_history.h"
#include "core/command_lines.h"
#include "core/cpu_topology.h"
#include "core/gnuplot_script.h"
#include "core/grid_result_choice.h"
#include "core/input_scan.h"
#include "core/project.h"
#include "core/result_notice_texts.h"
#include "core/run_estimate.h"
#include "core/run_log.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/noise_map_panel.h"
#include "ui/output_pane.h"
#include "ui/notice_style.h"
#include "ui/page_header.h"
#include "ui/run_texts.h"

namespace {

QString vipSaveQuestion()
{
    return QStringLiteral("A projekt bemeneti fájl megváltozott a legutóbbi mentés óta. "
                          "Kívánja előbb elmenteni?");
}

QString gridSaveQuestion()
{
    return QStringLiteral("A jelenlegi projekt bemeneti fájl megváltozott a legutóbbi mentés "
                          "óta. Kívánja előbb elmenteni?");
}

QString calculationOnDisk()
{
    return QStringLiteral("A számítás a fájlrendszerben elérhető változattal történik!");
}

QString testOnDisk()
{
    return QStringLiteral("A tesztelés a fájlrendszerben elérhető változattal történik!");
}

QString badGridData()
{
    return QStringLiteral("A receptorháló adataiban nem értelmezhető értékek vannak megadva. "
                          "Kérjük javítsa!");
}

// The path is shown with the platform's separators, and the file error's reason follows after a
// blank line.
QString logFailedText(const QString &path, const QString &reason)
{
    return QStringLiteral("A futás eredménye nem menthető:\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Time values start as the no-estimate text and are set later by SetCpuThreads and FuttimerTimer.
QLabel *timeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(noEstimateText(), parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A missing file gives an invalid QDateTime, which projectChanged takes as no earlier result.
QDateTime modifiedAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

}  // namespace

CalculationPage::CalculationPage(Project &project, RunController &runs, CommandHistory &history,
                                 UserDialogs *dialogs, SaveBeforeRun saveBeforeRun,
                                 QWidget *parent)
    : QWidget(parent),
      m_project(project),
      m_runs(runs),
      m_history(history),
      m_dialogs(dialogs),
      m_saveBeforeRun(std::move(saveBeforeRun))
{
    setObjectName(QStringLiteral("tsSzamitas"));
    m_header = new PageHeader(workbenchIcon(Icons::calculation), QString(),
                              QStringLiteral("Hangterjedés számítás és kontúrozás"), this);

    // Ticks every 100 ms only while a run is active, because runChanged starts and stops it. Each
    // tick feeds the output pane and the grid run's elapsed time.
    Futtimer = new QTimer(this);
    Futtimer->setObjectName(QStringLiteral("Futtimer"));
    Futtimer->setInterval(100);
    connect(Futtimer, &QTimer::timeout, this, &CalculationPage::FuttimerTimer);

    auto *groups = new QHBoxLayout;
    groups->setContentsMargins(6, 6, 6, 6);
    groups->addWidget(buildRunGroups(), 2);
    groups->addWidget(buildContourGroup(), 1);

    // Offered when a run ended with an input error that belongs to a line.
    sbHibasSor = new QPushButton(QStringLiteral("Ugrás a hibás sorra"), this);
    sbHibasSor->setObjectName(QStringLiteral("sbHibasSor"));
    sbHibasSor->hide();
    connect(sbHibasSor, &QPushButton::clicked, this, [this] {
        if (m_runError)
            emit errorLineWanted(*m_runError);
    });
    auto *errorRow = new QHBoxLayout;
    errorRow->setContentsMargins(6, 0, 6, 0);
    errorRow->addWidget(sbHibasSor);
    errorRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addLayout(groups);
    layout->addLayout(errorRow);
    layout->addWidget(buildOutputTabs(), 1);

    connect(&m_runs, &RunController::stateChanged, this, &CalculationPage::runChanged);
    connect(&m_runs, &RunController::newLine, this, &CalculationPage::childOutput);
    connect(&m_runs, &RunController::newChars, this, &CalculationPage::childChars);
    connect(&m_runs, &RunController::finished, this, &CalculationPage::childFinished);

    // The slider offers every processor the workbench may use; the estimate
    // divides the work among the physical cores only.
    m_physicalCores = physicalCoreCount();
    // The upper bound is every logical processor Qt reports. The page starts at one thread, with
    // no estimate until a test has run.
    tbCPUszal->setRange(1, QThread::idealThreadCount());
    SetCpuThreads(1);
    RefreshRunButtons();
}

QWidget *CalculationPage::buildRunGroups()
{
    auto *runs = new QWidget(this);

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

    // Under both groups: it changes the observation-point and the grid run.
    cbHozzajarulas = new QCheckBox(QStringLiteral("Forráshozzájárulások megőrzése"), runs);
    cbHozzajarulas->setObjectName(QStringLiteral("cbHozzajarulas"));
    cbHozzajarulas->setToolTip(
        QStringLiteral("A vizsgálati pontok és a receptorháló számítása a forrásonkénti "
                       "részesedéseket is megőrzi (velora4-contrib), így a zajtérképen a "
                       "változatok futtatás nélkül számolhatók. Az eredmények nem változnak."));
    // The box mirrors m_keepContributions, which engineProgram reads when the next engine run
    // starts.
    cbHozzajarulas->setChecked(m_keepContributions);
    connect(cbHozzajarulas, &QCheckBox::toggled, this,
            [this](bool on) { m_keepContributions = on; });

    auto *groups = new QHBoxLayout;
    groups->setContentsMargins(0, 0, 0, 0);
    groups->addWidget(gbVIP, 1);
    groups->addWidget(gbREC, 2);
    auto *layout = new QVBoxLayout(runs);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(groups, 1);
    layout->addWidget(cbHozzajarulas);

    connect(sbVIP, &QPushButton::clicked, this, &CalculationPage::sbVIPClick);
    connect(sbTeszt, &QPushButton::clicked, this, &CalculationPage::sbTesztClick);
    connect(sbFuttat, &QPushButton::clicked, this, &CalculationPage::sbFuttatClick);
    connect(tbCPUszal, &QSlider::valueChanged, this, &CalculationPage::tbCPUszalChange);
    return runs;
}

// Each notice stays hidden until refreshResultNotices gives it text.
QLabel *CalculationPage::newNotice(const char *name, QWidget *tab)
{
    auto *notice = new QLabel(tab);
    notice->setObjectName(QLatin1String(name));
    notice->setWordWrap(true);
    notice->setMargin(4);
    notice->hide();
    return notice;
}

QTabWidget *CalculationPage::buildOutputTabs()
{
    pcKimenet = new QTabWidget(this);
    pcKimenet->setObjectName(QStringLiteral("pcKimenet"));
    // Builds one output tab with its notice above its pane, and returns all three so std::tie can
    // store them in the page's members.
    auto addPane = [this](const char *tabName, const char *paneName, const char *noticeName,
                          const QString &title) {
        auto *tab = new QWidget(pcKimenet);
        tab->setObjectName(QLatin1String(tabName));
        QLabel *notice = newNotice(noticeName, tab);
        auto *pane = new OutputPane(QLatin1String(paneName), tab);
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(notice);
        layout->addWidget(pane, 1);
        pcKimenet->addTab(tab, title);
        return std::tuple{tab, pane, notice};
    };
    std::tie(tsVIP, OutMemoVIP, m_noticeVIP) = addPane(
        "tsVIP", "OutMemoVIP", "lbEredmenyVIP", QStringLiteral("VIZSG.PONT számítás eredmények"));
    std::tie(tsRECH, OutMemoRECH, m_noticeRECH) =
        addPane("tsRECH", "OutMemoRECH", "lbEredmenyRECH",
                QStringLiteral("REC.HÁLÓ számítás eredmények"));
    std::tie(tsKONTUR, OutMemoKONTUR, m_noticeKONTUR) = addPane(
        "tsKONTUR", "OutMemoKONTUR", "lbEredmenyKONTUR", QStringLiteral("KONTÚROZÁS eredmények"));

    // The noise map's tab is there only while grid results of this project
    // are.
    tsTERKEP = new QWidget(pcKimenet);
    tsTERKEP->setObjectName(QStringLiteral("tsTERKEP"));
    m_noticeTERKEP = newNotice("lbEredmenyTERKEP", tsTERKEP);
    m_mapPanel = new NoiseMapPanel(m_dialogs, tsTERKEP);
    // The other results chosen: the map, its line and the contour steps
    // follow.
    connect(m_mapPanel, &NoiseMapPanel::gridResultsChosen, this, [this] {
        RefreshRunButtons();
        refreshResultNotices();
    });
    auto *map = new QVBoxLayout(tsTERKEP);
    map->setContentsMargins(0, 0, 0, 0);
    map->setSpacing(0);
    map->addWidget(m_noticeTERKEP);
    map->addWidget(m_mapPanel, 1);
    // addTab returns the new tab's index, which is used to hide the map tab from the start.
    pcKimenet->setTabVisible(pcKimenet->addTab(tsTERKEP, QStringLiteral("ZAJTÉRKÉP")), false);
    return pcKimenet;
}

// Captions are left empty here and set by RefreshRunButtons according to the run state.
QPushButton *CalculationPage::runButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(40);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

bool CalculationPage::scan(const QStringList &editorLines)
{
    // The old index is kept before the list is cleared and is passed to reselectedHeight with the
    // new count.
    const int remembered = cbMag->currentIndex();
    // Both permissions drop first and are then taken from the scan. REC_y and REC_dy keep their
    // previous values when the scan found none.
    lehetREC = false;
    lehetVIP = false;
    const ScanResult scanned = scanInput(editorLines);
    {
        // cbMagChange runs once, when the list is complete.
        const QSignalBlocker quiet(cbMag);
        m_heights = scanned.heights;
        cbMag->clear();
        cbMag->addItems(m_heights);
        cbMag->setCurrentIndex(reselectedHeight(remembered, cbMag->count()));
    }
    lehetVIP = scanned.lehetVIP;
    lehetREC = scanned.lehetREC;
    if (scanned.REC_y)
        REC_y = *scanned.REC_y;
    if (scanned.REC_dy)
        REC_dy = *scanned.REC_dy;
    // On a scan error the flags are already updated, but futmag, the buttons and the notices are
    // not refreshed.
    if (!scanned.error.isEmpty()) {
        m_dialogs->error(this, scanned.error);
        return false;
    }
    cbMagChange(cbMag->currentIndex());
    RefreshRunButtons();
    refreshResultNotices();
    return true;
}

void CalculationPage::cbMagChange(int index)
{
    // QStringList::value gives an empty string for an out-of-range index, for example -1 when no
    // height was found.
    m_project.futmag = heightSuffix(m_heights.value(index), m_heights.size());
}

void CalculationPage::projectChanged()
{
    // The output of a run still going is its project's log: it stays.
    for (OutputPane *pane : {OutMemoVIP, OutMemoRECH, OutMemoKONTUR})
        if (!(m_runs.anyActive() && pane == outmemo))
            pane->clearPane();
    m_mapPanel->clear();
    m_project.gridRunInput = {};
    m_project.currentInput = {};
    // A zero test time means no estimate. SetCpuThreads with the current slider value then shows
    // the no-estimate text in both time labels.
    teszt_futido = 0;
    SetCpuThreads(tbCPUszal->value());
    m_runError.reset();
    sbHibasSor->hide();

    ResultLedger &results = m_project.results;
    results.clear();
    if (m_project.named()) {
        // Results of an earlier session: trusted only as far as their files
        // are newer than the input (decided when the input is first read).
        const std::pair<ResultSet, std::string_view> found[] = {
            {ResultSet::vip, velora::result_suffix::observation_levels},
            {ResultSet::grid, velora::result_suffix::grid_levels},
            {ResultSet::contour, velora::result_suffix::contour_table}};
        // Each result file found on disk has its modification time recorded in the ledger. A set
        // with no file stays unrecorded.
        for (const auto &[set, suffix] : found) {
            const QDateTime written = modifiedAt(m_project.result(suffixText(suffix)));
            if (written.isValid())
                results.foundOnDisk(set, written);
        }
    }
    RefreshRunButtons();
    refreshResultNotices();
}

void CalculationPage::inputEdited()
{
    teszt_futido = 0;
}

void CalculationPage::refreshResultNotices()
{
    // The map's line speaks of the results the map shows.
    const bool mapShowsDraft = m_mapPanel->gridResults() == GridResults::draft;
    // The map's notice follows the draft or exact grid results, whichever the panel shows.
    const std::pair<QLabel *, ResultSet> notices[] = {
        {m_noticeVIP, ResultSet::vip},
        {m_noticeRECH, ResultSet::grid},
        {m_noticeKONTUR, ResultSet::contour},
        {m_noticeTERKEP, mapShowsDraft ? ResultSet::draft : ResultSet::grid}};
    for (const auto &[notice, set] : notices) {
        const ResultStatus status = m_project.results.status(set);
        const QString text =
            set == ResultSet::draft ? draftNoticeText(status) : resultNoticeText(status);
        const bool warns = resultNoticeWarns(status);
        notice->setText(text);
        // The "warns" property is set together with the style sheet. A notice that does not warn
        // gets a fixed green text color.
        notice->setProperty("warns", warns);
        notice->setStyleSheet(warns ? warningNoticeStyle()
                                    : QStringLiteral("color: #2f5f2f;"));
        // An empty text hides the notice.
        notice->setVisible(!text.isEmpty());
    }
    // A run still going for the project opened before writes on here.
    if (m_runs.anyActive() && m_runs.origin().futid != m_project.futid) {
        const std::pair<OutputPane *, QLabel *> panes[] = {{OutMemoVIP, m_noticeVIP},
                                                           {OutMemoRECH, m_noticeRECH},
                                                           {OutMemoKONTUR, m_noticeKONTUR}};
        for (const auto &[pane, notice] : panes) {
            if (pane != outmemo)
                continue;
            notice->setText(otherProjectRunText(m_runs.origin().futid));
            notice->setProperty("warns", true);
            notice->setStyleSheet(warningNoticeStyle());
            notice->show();
        }
    }
    refreshNoiseMap();
}

void CalculationPage::RefreshRunButtons()
{
    const bool idle = !m_runs.anyActive();
    // Only the button of the active run stays usable: it reads "STOP".
    const std::pair<QPushButton *, RunKind> buttons[] = {{sbVIP, RunKind::vip},
                                                         {sbTeszt, RunKind::test},
                                                         {sbFuttat, RunKind::grid},
                                                         {sbKonturozas, RunKind::contour},
                                                         {sbDXF, RunKind::dxf}};
    // While anything runs, only the running kind's button stays enabled. A stopping button still
    // reads STOP but is disabled, so it cannot be pressed twice. Idle buttons keep their captions
    // and are disabled.
    if (!idle) {
        for (const auto &[button, kind] : buttons) {
            const RunState state = m_runs.state(kind);
            button->setEnabled(state == RunState::running);
            if (state != RunState::idle)
                button->setText(RunTexts::stop());
        }
        tbCPUszal->setEnabled(false);
        // The running child's program is chosen: the box would seem to change it.
        cbHozzajarulas->setEnabled(false);
        return;
    }
    cbHozzajarulas->setEnabled(true);
    sbVIP->setEnabled(lehetVIP);
    sbVIP->setText(RunTexts::vipIdle());
    sbTeszt->setEnabled(lehetREC);
    sbTeszt->setText(RunTexts::testIdle());
    sbFuttat->setEnabled(lehetREC);
    sbFuttat->setText(gridCaption(tbCPUszal->value()));
    tbCPUszal->setEnabled(lehetREC);

    // Without a project the names below would point into the current folder.
    // The steps work on the results the map shows.
    const ContourChainNames names =
        contourChainNames(m_project.futid, m_project.futmag, m_mapPanel->gridResults());
    auto exists = [this](const QString &path) {
        return m_project.named() && QFileInfo::exists(path);
    };
    // Contouring needs both the maxima and the grid file, and DXF export needs the table. Without
    // a named project, exists is always false.
    sbKonturozas->setEnabled(exists(names.maxima) && exists(names.grid));
    sbKonturozas->setText(RunTexts::contourIdle());
    sbDXF->setEnabled(exists(names.table));
    sbDXF->setText(RunTexts::dxfIdle());
}

EngineProgram CalculationPage::engineProgram() const
{
    return m_keepContributions ? EngineProgram::velora4Contrib : EngineProgram::velora4;
}

void CalculationPage::runChanged()
{
    const bool idle = !m_runs.anyActive();
    // The timer is started only when it is not already active, so a stateChanged during a run does
    // not restart its interval.
    if (idle)
        Futtimer->stop();
    else if (!Futtimer->isActive())
        Futtimer->start();
    RefreshRunButtons();
    refreshResultNotices();
    emit idleChanged(idle);
}

void CalculationPage::tbCPUszalChange(int position)
{
    SetCpuThreads(position);
}

void CalculationPage::SetCpuThreads(int n)
{
    // setValue runs under a signal blocker so that tbCPUszalChange does not call back into here.
    if (tbCPUszal->value() != n) {
        const QSignalBlocker quiet(tbCPUszal);
        tbCPUszal->setValue(n);
    }
    lbCPUszal->setText(threadsLabel(n));
    // The caption changes only while the grid run is idle, so a running grid button keeps reading
    // STOP.
    if (m_runs.state(RunKind::grid) == RunState::idle)
        sbFuttat->setText(gridCaption(n));
    // With no test figure, both labels show the no-estimate text. With a figure, only the estimate
    // is rewritten and the real runtime label is left alone.
    if (teszt_futido == 0) {
        lbBecsultFutas->setText(noEstimateText());
        lbValosFutas->setText(noEstimateText());
        return;
    }
    // The test time, the chosen thread count and the physical core count give the estimate in
    // seconds, which formatEstimate turns into text.
    lbBecsultFutas->setText(formatEstimate(estimateSeconds(teszt_futido, n, m_physicalCores)));
}

void CalculationPage::startRun(RunKind kind, const ChildCommand &command,
                               const QString &historySuffix, GridResults results)
{
    // Only engine and post-processing runs leave a history line. Blank lines are removed after the
    // start line is added, and then the history view is told.
    if (kind != RunKind::test) {
        m_history.addStart(QDateTime::currentDateTime(), command.display, historySuffix);
        m_history.removeBlankLines();
        emit historyChanged();
    }
    // The origin captures the project's futid and futmag as they are now, so the results and the
    // log of this run keep them even if another project is opened.
    m_runs.start(kind, command, {m_project.futid, m_project.futmag, results});
}

void CalculationPage::noteRunInput()
{
    // Both are cleared first, so they stay empty when the file cannot be opened.
    m_runInput = {};
    m_runPlan = {};
    QFile file(m_project.futid);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const InputCheckResult read = checkInput(file.readAll(), m_project.futid);
    // The hashes come from the file as saved on disk, the same version the engine reads.
    m_runInput = {read.vipHash, read.gridHash};
    m_runPlan = {read.gridHash, read.plan};
}

void CalculationPage::sbVIPClick()
{
    // The same button stops its own run instead of starting a new one.
    if (m_runs.state(RunKind::vip) != RunState::idle) {
        m_runs.stop(RunKind::vip);
        return;
    }
    // The callback gets the save question and the on-disk note, and a false return cancels the
    // click.
    if (!m_saveBeforeRun(vipSaveQuestion(), calculationOnDisk()))
        return;
    pcKimenet->setCurrentWidget(tsVIP);
    outmemo = OutMemoVIP;
    outmemo->clearPane();
    // The pane stays disabled during the run and is enabled again in engineFinished.
    outmemo->setEnabled(false);
    noteRunInput();
    startRun(RunKind::vip, engineVip(m_project.futid, engineProgram()), QStringLiteral(" ..."));
}

void CalculationPage::sbFuttatClick()
{
    if (m_runs.state(RunKind::grid) != RunState::idle) {
        m_runs.stop(RunKind::grid);
        return;
    }
    if (!m_saveBeforeRun(gridSaveQuestion(), calculationOnDisk()))
        return;
    // REC_y and REC_dy come from the last scan, and a value of zero or below stops the grid run
    // before anything starts.
    if (REC_y <= 0 || REC_dy <= 0) {
        m_dialogs->warn(this, badGridData());
        return;
    }
    pcKimenet->setCurrentWidget(tsRECH);
    outmemo = OutMemoRECH;
    outmemo->clearPane();
    outmemo->setEnabled(false);
    noteRunInput();
    // Only the grid run is timed. FuttimerTimer shows the time taken from calc_start.
    calc_start.start();
    startRun(RunKind::grid, engineGrid(m_project.futid, tbCPUszal->value(), engineProgram()),
             QStringLiteral(" ..."));
}

void CalculationPage::sbTesztClick()
{
    if (m_runs.state(RunKind::test) != RunState::idle) {
        m_runs.stop(RunKind::test);
        return;
    }
    if (!m_saveBeforeRun(vipSaveQuestion(), testOnDisk()))
        return;
    // The old figure is cleared and the slider is set back to one before measuring. tesztmemo
    // collects the test's lines for testFinished.
    teszt_futido = 0;
    SetCpuThreads(1);
    tesztmemo.clear();
    // A measurement, not a calculation: no history line, no output page.
    startRun(RunKind::test, engineTest(m_project.futid), QString());
}

void CalculationPage::FuttimerTimer()
{
    if (outmemo)
        outmemo->onTick();
    emit ticked();
    if (m_runs.state(RunKind::grid) != RunState::idle)
        lbValosFutas->setText(formatElapsed(calc_start.elapsed() / 1000));
}

void CalculationPage::childChars(RunKind kind, const QString &chars)
{
    // Partial characters of the test run are dropped, because only its whole lines reach tesztmemo
    // through childOutput.
    if (kind == RunKind::test || !outmemo)
        return;
    outmemo->onChars(chars);
}

void CalculationPage::childOutput(RunKind kind, const QString &line, OutputType type)
{
    if (kind == RunKind::test) {
        // Only complete lines are kept, and testFinished parses the last one.
        if (type == otEntireLine)
            tesztmemo.append(line);
        return;
    }
    // gnuplot's own words are not shown.
    if (!outmemo || kind == RunKind::contour)
        return;
    outmemo->onLine(line, type);
}

void CalculationPage::endHistoryLine(const QString &result)
{
    m_history.appendResult(result);
    emit historyChanged();
}

void CalculationPage::childFinished(RunKind kind, const QString &result, bool stopped)
{
    // The vip and grid runs share one handler, which tells them apart by kind.
    switch (kind) {
    case RunKind::vip:
    case RunKind::grid:
        engineFinished(kind, result, stopped);
        return;
    case RunKind::test:
        testFinished(stopped);
        return;
    case RunKind::contour:
        contourFinished(result);
        return;
    case RunKind::dxf:
        dxfFinished(result);
        return;
    }
}

void CalculationPage::engineFinished(RunKind kind, const QString &result, bool stopped)
{
    endHistoryLine(result);
    const RunOrigin &origin = m_runs.origin();
    const bool grid = kind == RunKind::grid;
    const ResultSet set = grid ? ResultSet::grid : ResultSet::vip;
    // Results of a project that is no longer open are not this one's.
    const bool sameProject = origin.futid == m_project.futid;
    // Only the exact ok text counts as success. The log is written even when another project is
    // open, but the ledger and the grid's run plan change only for the same project.
    if (result == RunTexts::ok()) {
        // The log goes under the name of the project the run was started on.
        writeRunLog(grid ? gridLogPath(origin.futid, origin.futmag)
                         : vipLogPath(origin.futid, origin.futmag));
        if (sameProject) {
            m_project.results.runSucceeded(set, grid ? m_runInput.grid : m_runInput.vip,
                                           QDateTime::currentDateTime());
            if (grid)
                m_project.gridRunInput = m_runPlan;
        }
    } else if (sameProject) {
        m_project.results.runFailed(set);
        // A stopped run is not searched for an input error.
        if (!stopped)
            lookForRunError();
    }
    // outmemo is still the pane chosen when this run was started.
    outmemo->setEnabled(true);
    refreshResultNotices();
}

void CalculationPage::lookForRunError()
{
    // The engine names the command and element; reading the file as it did
    // tells the line.
    QFile file(m_project.futid);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const InputCheckResult read = checkInput(file.readAll(), m_project.futid);
    // A clean read, or an error with no line number of at least 1, offers no jump.
    if (read.clean || read.errorLine <= 0)
        return;
    m_runError = read;
    sbHibasSor->show();
    emit inputErrorFound(read);
}

void CalculationPage::writeRunLog(const QString &path)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on a successful commit. Because the conditions
    // short-circuit, errorString describes the first step that failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(runLogBytes(outmemo->lines())) < 0 ||
        !file.commit())
        m_dialogs->error(this, logFailedText(path, file.errorString()));
}

void CalculationPage::testFinished(bool stopped)
{
    // A stopped test changes nothing more, since the estimate was already cleared when it started.
    if (stopped)
        return;
    // Only the last line of the test's output is parsed, and an empty output gives an empty
    // string.
    const TestFigure figure = parseTestFigure(tesztmemo.isEmpty() ? QString() : tesztmemo.last());
    switch (figure.kind) {
    case TestFigure::Value:
        // The figure is stored, and SetCpuThreads(1) puts the slider back to one thread and shows
        // the estimate for it.
        teszt_futido = figure.value;
        SetCpuThreads(1);
        return;
    case TestFigure::Empty:
        // No figure: the engine said why, and the user should read it.
        pcKimenet->setCurrentWidget(tsRECH);
        OutMemoRECH->setLines(tesztmemo);
        return;
    case TestFigure::NotInteger:
        m_dialogs->error(this, figure.error);
        return;
    }
}

