// The calculation page's contouring: gnuplot's contour table from the grid,
// the noise map of the grid with contours at the same levels, and the DXF
// drawings the converter makes of the contours and the sources.
#include "common/result_names.hpp"
#include "ui/calculation_page.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/command_history.h"
#include "core/command_lines.h"
#include "core/gnuplot_script.h"
#include "core/contour_lines.h"
#include "core/grid_result_choice.h"
#include "core/project.h"
#include "core/result_notice_texts.h"
#include "ui/dialogs.h"
#include "render/noise_map_loading.h"
#include "ui/noise_map_panel.h"
#include "ui/output_pane.h"
#include "ui/run_texts.h"

namespace {

QString noMaximaFile()
{
    return QStringLiteral("Nincs max. koncentráció fájl! Futassa a számítást előbb!");
}

QString noGridFile()
{
    return QStringLiteral("Nincs adatfájl! Futassa a számítást előbb!");
}

QString noContourFile()
{
    return QStringLiteral("Nincs kontúrfájl, kérjük futassa a kontúrozást előbb!");
}

QString noDraftText(const QString &futid)
{
    return QStringLiteral("Nincs vázlat. Készítse el a velora4-draft programmal: "
                          "velora4-draft %1")
        .arg(QFileInfo(futid).fileName());
}

QString noExactMapText()
{
    return QStringLiteral("Pontos zajtérkép még nincs: futtassa a receptorháló számítást! "
                          "A vázlat a „Vázlat (velora4-draft)” választóval nézhető meg.");
}

QString scriptFailedText(const QString &path, const QString &reason)
{
    return QStringLiteral("A gnuplot szkript nem írható:\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// gnuplot would end the file name at a line break and run a name that
// starts with '<' or '|' as a command.
QString unsafePathText(const QString &path)
{
    return QStringLiteral("Ez a fájlnév nem írható a gnuplot szkriptbe:\n%1\n\n"
                          "Kérjük, mentse a projektet más néven.")
        .arg(QDir::toNativeSeparators(path));
}

QString staleTableText(const QString &path, const QString &reason)
{
    return QStringLiteral("A korábbi kontúrfájl nem törölhető:\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QSpinBox *levelBox(const char *name, int minimum, int maximum, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

}  // namespace

QGroupBox *CalculationPage::buildContourGroup()
{
    gbKonturozas = new QGroupBox(QStringLiteral("Kontúrozási paraméterek"), this);
    gbKonturozas->setObjectName(QStringLiteral("gbKonturozas"));
    seMindB = levelBox("seMindB", 10, 100, 30, gbKonturozas);
    seLepkozdB = levelBox("seLepkozdB", 1, 30, 1, gbKonturozas);
    seMaxdB = levelBox("seMaxdB", 0, 120, 90, gbKonturozas);
    sbKonturozas = runButton("sbKonturozas", gbKonturozas);
    sbDXF = runButton("sbDXF", gbKonturozas);

    // The height chooser matters only to a grid of several heights, which
    // the engine does not make; it stays hidden, as it always was.
    lbMag = new QLabel(QStringLiteral("Magassági szint:"), gbKonturozas);
    lbMag->setObjectName(QStringLiteral("lbMag"));
    cbMag = new QComboBox(gbKonturozas);
    cbMag->setObjectName(QStringLiteral("cbMag"));
    lbMag->hide();
    cbMag->hide();

    auto *levels = new QFormLayout;
    levels->addRow(QStringLiteral("Minimum [dB]:"), seMindB);
    levels->addRow(QStringLiteral("Lépésköz [dB]:"), seLepkozdB);
    levels->addRow(QStringLiteral("Maximum [dB]:"), seMaxdB);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sbKonturozas, 1);
    buttons->addWidget(sbDXF, 1);
    auto *layout = new QVBoxLayout(gbKonturozas);
    layout->addLayout(levels);
    layout->addLayout(buttons);
    layout->addWidget(lbMag);
    layout->addWidget(cbMag);
    layout->addStretch(1);

    connect(seMindB, &QSpinBox::valueChanged, this, &CalculationPage::seMindBChange);
    // The map's contour lines follow the boxes at once, as the contouring
    // will draw them.
    for (QSpinBox *box : {seMindB, seLepkozdB, seMaxdB})
        connect(box, &QSpinBox::valueChanged, this, &CalculationPage::refreshNoiseMap);
    connect(sbKonturozas, &QPushButton::clicked, this, &CalculationPage::sbKonturozasClick);
    connect(sbDXF, &QPushButton::clicked, this, &CalculationPage::sbDXFClick);
    connect(cbMag, &QComboBox::currentIndexChanged, this, &CalculationPage::cbMagChange);
    return gbKonturozas;
}

bool CalculationPage::askAboutEarlierInput(ResultSet set)
{
    emit settleInputReading();
    refreshResultNotices();
    const QString question = earlierInputQuestion(set, m_project.results.status(set));
    return question.isEmpty() || m_dialogs->askYesNo(this, question);
}

void CalculationPage::seMindBChange(int minimum)
{
    seMaxdB->setMinimum(minimum + seLepkozdB->value());
}

void CalculationPage::sbKonturozasClick()
{
    if (m_runs.state(RunKind::contour) != RunState::idle) {
        m_runs.stop(RunKind::contour);
        return;
    }
    if (!m_project.named()) {
        m_dialogs->warn(this, RunTexts::noProject());
        return;
    }
    // The results the map shows are the ones contoured.
    const GridResults which = m_mapPanel->gridResults();
    const ContourChainNames names = contourChainNames(m_project.futid, m_project.futmag, which);
    if (!QFileInfo::exists(names.maxima)) {
        m_dialogs->warn(this, noMaximaFile());
        return;
    }
    if (!QFileInfo::exists(names.grid)) {
        m_dialogs->warn(this, noGridFile());
        return;
    }
    if (!askAboutEarlierInput(which == GridResults::draft ? ResultSet::draft : ResultSet::grid))
        return;
    pcKimenet->setCurrentWidget(tsKONTUR);
    outmemo = nullptr;
    OutMemoKONTUR->setEnabled(false);
    OutMemoKONTUR->appendLine(QString());

    const int minimum = seMindB->value();
    const int step = seLepkozdB->value();
    const int maximum = seMaxdB->value();
    OutMemoKONTUR->appendLine(contourHeading(minimum, step, maximum));

    const QString &script = names.script;
    const QString &table = names.table;
    const QString &grid = names.grid;
    auto backToIdle = [this](const QString &text) {
        m_dialogs->error(this, text);
        OutMemoKONTUR->setEnabled(true);
    };
    for (const QString &path : {table, grid}) {
        if (!scriptSafePath(path)) {
            backToIdle(unsafePathText(path));
            return;
        }
    }
    // A draft's title is its own file's name, so it says "vazlat" too.
    const QString title = gnuplotTitle(which == GridResults::draft ? grid : m_project.futid);
    QSaveFile file(script);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(gnuplotScriptBytes(
            gnuplotScript(title, table, grid, minimum, step, maximum))) < 0 ||
        !file.commit()) {
        backToIdle(scriptFailedText(script, file.errorString()));
        return;
    }
    // gnuplot leaves an old table in place when it fails, and the converter
    // would then draw the contours of an earlier grid.
    QFile stale(table);
    if (stale.exists() && !stale.remove()) {
        backToIdle(staleTableText(table, stale.errorString()));
        return;
    }
    startRun(RunKind::contour, gnuplot(script), QStringLiteral("..."), which);
}

void CalculationPage::contourFinished(const QString &result)
{
    endHistoryLine(result);
    const RunOrigin &origin = m_runs.origin();
    const QString table = contourChainNames(origin.futid, origin.futmag, origin.results).table;
    OutMemoKONTUR->appendLine(contourResultLine(table));
    const bool sameProject = origin.futid == m_project.futid;
    const bool made = result == RunTexts::ok() && QFileInfo::exists(table);
    // The ledger's contour table is the exact run's; a draft's contours are
    // as old as the draft, which the ledger keeps on its own.
    if (sameProject && origin.results == GridResults::exact) {
        if (made)
            m_project.results.contoured(QDateTime::currentDateTime());
        else
            m_project.results.runFailed(ResultSet::contour);
    }
    OutMemoKONTUR->appendLine(QString());
    OutMemoKONTUR->setEnabled(true);
    refreshResultNotices();
    // The map with these contour lines is what the user wants to see next.
    if (made && sameProject && pcKimenet->isTabVisible(pcKimenet->indexOf(tsTERKEP)))
        pcKimenet->setCurrentWidget(tsTERKEP);
}

void CalculationPage::refreshNoiseMap()
{
    const int tab = pcKimenet->indexOf(tsTERKEP);
    if (!m_project.named()) {
        m_mapPanel->clear();
        pcKimenet->setTabVisible(tab, false);
        return;
    }
    const ContourChainNames exact =
        contourChainNames(m_project.futid, m_project.futmag, GridResults::exact);
    const ContourChainNames draft =
        contourChainNames(m_project.futid, m_project.futmag, GridResults::draft);
    const bool draftThere = QFileInfo::exists(draft.grid) && QFileInfo::exists(draft.maxima);
    if (draftThere)
        noteDraftOnDisk(draft.grid);
    m_mapPanel->setDraftAvailable(draftThere, noDraftText(m_project.futid));
    if (!QFileInfo::exists(exact.grid) && !draftThere) {
        m_mapPanel->clear();
        pcKimenet->setTabVisible(tab, false);
        return;
    }
    pcKimenet->setTabVisible(tab, true);
    const bool showsDraft = m_mapPanel->gridResults() == GridResults::draft;
    if (!showsDraft && !QFileInfo::exists(exact.grid)) {
        m_mapPanel->showAbsent(noExactMapText());
        return;
    }
    const ResultSet set = showsDraft ? ResultSet::draft : ResultSet::grid;
    m_mapPanel->setVariantContext(m_project.futid, m_project.results.currentHashes());
    NoiseMapSource source;
    source.gridPath = showsDraft ? draft.grid : exact.grid;
    // Paired as the contouring pairs them.
    source.extentsPath = showsDraft ? draft.maxima : exact.maxima;
    source.observationPath = resultPath(m_project.futid, QString(), suffixText(velora::result_suffix::observation_levels));
    source.plan = planOfResults(m_project.results.inputHash(set),
                                {m_project.gridRunInput, m_project.currentInput});
    source.contourLevels = contourLevels(seMindB->value(), seLepkozdB->value(), seMaxdB->value());
    source.title = noiseMapTitle(m_project.futid, source.plan.get());
    source.draft = showsDraft;
    m_mapPanel->showMap(source);
}

void CalculationPage::noteDraftOnDisk(const QString &draftGrid)
{
    // velora4-draft runs outside the workbench, before the project is opened
    // or while it is open: a draft the ledger has not seen yet is judged
    // when it is first seen.
    const QDateTime written = QFileInfo(draftGrid).lastModified();
    if (m_project.results.status(ResultSet::draft).madeAt != written)
        m_project.results.appearedOnDisk(ResultSet::draft, written);
}

void CalculationPage::sbDXFClick()
{
    if (m_runs.state(RunKind::dxf) != RunState::idle) {
        m_runs.stop(RunKind::dxf);
        return;
    }
    if (!m_project.named()) {
        m_dialogs->warn(this, RunTexts::noProject());
        return;
    }
    const GridResults which = m_mapPanel->gridResults();
    const QString table = contourChainNames(m_project.futid, m_project.futmag, which).table;
    if (!QFileInfo::exists(table)) {
        m_dialogs->warn(this, noContourFile());
        return;
    }
    if (!askAboutEarlierInput(which == GridResults::draft ? ResultSet::draft : ResultSet::contour))
        return;
    pcKimenet->setCurrentWidget(tsKONTUR);
    outmemo = OutMemoKONTUR;
    outmemo->setEnabled(false);
    outmemo->appendLine(conversionHeading());
    // The converter reads the project file as its input and draws the
    // sources written in it; it does not follow the files the project
    // includes, so sources kept in those are not drawn.
    startRun(RunKind::dxf, isodxf(m_project.futid, table), QStringLiteral("..."), which);
}

void CalculationPage::dxfFinished(const QString &result)
{
    endHistoryLine(result);
    // No half-written drawing is left next to the project.
    if (result != RunTexts::ok()) {
        const RunOrigin &origin = m_runs.origin();
        QFile::remove(contourChainNames(origin.futid, origin.futmag, origin.results).drawing);
    }
    OutMemoKONTUR->setEnabled(true);
}
