// Contouring the grid result with gnuplot, the noise map drawn from it, and
// the DXF drawings the converter makes of the contours and the sources.
#include "ui/main_window.h"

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

#include "core/command_lines.h"
#include "core/gnuplot_script.h"
#include "core/noise_map.h"
#include "core/project_paths.h"
#include "runner/console_runner.h"
#include "ui/dialogs.h"
#include "ui/noise_map_view.h"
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

// Makes a spin box with its range set before its value, since a value set first would be clamped
// to the default range: 100 for "seMindB" would become 99.
QSpinBox *levelBox(const char *name, int minimum, int maximum, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

}  // namespace

// Builds the contouring box and wires it up. The defaults are a minimum of 30 dB, a step of 1 dB
// and a maximum of 90 dB. The two run buttons get no text here.
QGroupBox *MainWindow::buildContourGroup(QWidget *page)
{
    gbKonturozas = new QGroupBox(QStringLiteral("Kontúrozási paraméterek"), page);
    gbKonturozas->setObjectName(QStringLiteral("gbKonturozas"));
    seMindB = levelBox("seMindB", 10, 100, 30, gbKonturozas);
    seLepkozdB = levelBox("seLepkozdB", 1, 30, 1, gbKonturozas);
    seMaxdB = levelBox("seMaxdB", 0, 120, 90, gbKonturozas);
    sbKonturozas = new QPushButton(gbKonturozas);
    sbKonturozas->setObjectName(QStringLiteral("sbKonturozas"));
    sbDXF = new QPushButton(gbKonturozas);
    sbDXF->setObjectName(QStringLiteral("sbDXF"));
    // Both run buttons get the same height and a bold font, and share the row equally through
    // stretch 1.
    for (QPushButton *button : {sbKonturozas, sbDXF}) {
        button->setMinimumHeight(40);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }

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

    // Only a change of the minimum reapplies the floor on the maximum. A change of the step does
    // not reapply it until the minimum moves again.
    connect(seMindB, &QSpinBox::valueChanged, this, &MainWindow::seMindBChange);
    connect(sbKonturozas, &QPushButton::clicked, this, &MainWindow::sbKonturozasClick);
    connect(sbDXF, &QPushButton::clicked, this, &MainWindow::sbDXFClick);
    connect(cbMag, &QComboBox::currentIndexChanged, this, &MainWindow::cbMagChange);
    return gbKonturozas;
}

// Keeps the maximum at least one step above the minimum. For example, a minimum of 30 and a step
// of 5 give a floor of 35, and QSpinBox raises a current maximum below 35 up to it.
void MainWindow::seMindBChange(int minimum)
{
    seMaxdB->setMinimum(minimum + seLepkozdB->value());
}

void MainWindow::sbKonturozasClick()
{
    // The button's text doubles as the run state: "STOP" means gnuplot or the noise map is
    // running.
    if (sbKonturozas->text() == RunTexts::stop()) {
        // Either gnuplot or the noise map after it.
        DosComKontur->stop();
        DosComTerkep->stop();
        return;
    }
    if (futid.isEmpty()) {
        m_dialogs->warn(this, RunTexts::noProject());
        return;
    }
    // These checks look for the files without a height part, while the script's table and grid
    // below use futmag.
    if (!QFileInfo::exists(resultPath(futid, QString(), QStringLiteral(".mxc")))) {
        m_dialogs->warn(this, noMaximaFile());
        return;
    }
    if (!QFileInfo::exists(resultPath(futid, QString(), QStringLiteral(".dat")))) {
        m_dialogs->warn(this, noGridFile());
        return;
    }
    // From here the contour pane is disabled and the other run buttons are off, so every early
    // exit below must go through backToIdle.
    pcKimenet->setCurrentWidget(tsKONTUR);
    OutMemoKONTUR->setEnabled(false);
    OutMemoKONTUR->appendLine(QString());
    sbKonturozas->setText(RunTexts::stop());
    RefreshRunButtons(false);

    const int minimum = seMindB->value();
    const int step = seLepkozdB->value();
    const int maximum = seMaxdB->value();
    OutMemoKONTUR->appendLine(contourHeading(minimum, step, maximum));

    const QString script = resultPath(futid, QString(), QStringLiteral(".plt"));
    const QString table = resultPath(futid, futmag, QStringLiteral(".ktr"));
    const QString grid = resultPath(futid, futmag, QStringLiteral(".dat"));
    // Reports the error, then re-enables the contour pane and the run buttons, because nothing was
    // started.
    auto backToIdle = [this](const QString &text) {
        m_dialogs->error(this, text);
        OutMemoKONTUR->setEnabled(true);
        RefreshRunButtons(true);
    };
    // Only the table and the grid are checked, because they are the paths written inside the
    // script; the script's own path is handed to gnuplot on the command line.
    for (const QString &path : {table, grid}) {
        if (!scriptSafePath(path)) {
            backToIdle(unsafePathText(path));
            return;
        }
    }
    // QSaveFile writes to a temporary file, and commit replaces the script in one step. A failed
    // open, write or commit leaves any earlier script as it was, and errorString gives the reason.
    QSaveFile file(script);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(gnuplotScriptBytes(
            gnuplotScript(gnuplotTitle(futid), table, grid, minimum, step, maximum))) < 0 ||
        !file.commit()) {
        backToIdle(scriptFailedText(script, file.errorString()));
        return;
    }
    // gnuplot leaves an old table in place when it fails, and the converter
    // would then draw the contours of an earlier grid.
    QFile stale(table);
    // A missing table is fine. Only one that exists and cannot be removed stops the run.
    if (stale.exists() && !stale.remove()) {
        backToIdle(staleTableText(table, stale.errorString()));
        return;
    }

    DosComKontur->setCommand(gnuplot(script));
    startRun(DosComKontur, QStringLiteral("..."));
}

// Each run's result goes to the command history first. The table's result line is written whether
// or not gnuplot succeeded.
void MainWindow::DosComKonturTerminated(const QString &result)
{
    m_history.appendResult(result);
    showCommandHistory();
    const QString table = resultPath(futid, futmag, QStringLiteral(".ktr"));
    OutMemoKONTUR->appendLine(contourResultLine(table));
    // The map is drawn only when gnuplot reported success and the table is really there. Either
    // failure ends the whole run here.
    if (result == RunTexts::ok() && QFileInfo::exists(table)) {
        // The map belongs to the contouring: the button stays "STOP" until
        // it is drawn too.
        startNoiseMap();
        return;
    }
    OutMemoKONTUR->appendLine(QString());
    OutMemoKONTUR->setEnabled(true);
    RefreshRunButtons(true);
}

// Clears any shown map, hides the map tab and deletes the old picture file before the renderer
// starts. Only a picture written by this run can then be loaded in DosComTerkepTerminated.
void MainWindow::startNoiseMap()
{
    const QString picture = noiseMapPicture(futid);
    // A map left from an earlier grid must not stand in for a failed one.
    imgZajterkep->clearPicture();
    pcKimenet->setTabVisible(pcKimenet->indexOf(tsTERKEP), false);
    QFile::remove(picture);

    // outmemo is pointed at the contour pane because the renderer's text is passed on to
    // DosComVeloraNewChar and DosComVeloraNewLine below.
    outmemo = OutMemoKONTUR;
    DosComTerkep->setCommand(noiseMapCommand(futid, picture));
    startRun(DosComTerkep, QStringLiteral("..."));
}

// The renderer's output is passed through rendererText first, then handled like the engine's own
// output.
void MainWindow::DosComTerkepNewChar(const QString &NewChar)
{
    DosComVeloraNewChar(rendererText(NewChar));
}

void MainWindow::DosComTerkepNewLine(const QString &NewLine, OutputType type)
{
    DosComVeloraNewLine(rendererText(NewLine), type);
}

// On success the tab appears only if the picture loads. On failure nothing is shown, and the tab
// stays hidden from startNoiseMap. Either way the pane and the run buttons come back.
void MainWindow::DosComTerkepTerminated(const QString &result)
{
    m_history.appendResult(result);
    showCommandHistory();
    const QString picture = noiseMapPicture(futid);
    if (result == RunTexts::ok()) {
        if (imgZajterkep->load(picture)) {
            OutMemoKONTUR->appendLine(QStringLiteral("zajtérkép: ") + picture);
            pcKimenet->setTabVisible(pcKimenet->indexOf(tsTERKEP), true);
            pcKimenet->setCurrentWidget(tsTERKEP);
        } else {
            OutMemoKONTUR->appendLine(QStringLiteral("A zajtérkép nem olvasható: ") + picture);
        }
    }
    OutMemoKONTUR->appendLine(QString());
    OutMemoKONTUR->setEnabled(true);
    RefreshRunButtons(true);
}

// Leaves the view alone when no map is loaded or the loaded one is this project's picture. Any
// other map is cleared and its tab hidden.
void MainWindow::forgetNoiseMapOfAnotherProject()
{
    if (imgZajterkep->path().isEmpty() || imgZajterkep->path() == noiseMapPicture(futid))
        return;
    imgZajterkep->clearPicture();
    pcKimenet->setTabVisible(pcKimenet->indexOf(tsTERKEP), false);
}

// Unlike contouring, a stop here ends only the converter. It needs the table for the current
// height, futmag, that contouring wrote.
void MainWindow::sbDXFClick()
{
    if (sbDXF->text() == RunTexts::stop()) {
        DosComDxf->stop();
        return;
    }
    if (futid.isEmpty()) {
        m_dialogs->warn(this, RunTexts::noProject());
        return;
    }
    const QString table = resultPath(futid, futmag, QStringLiteral(".ktr"));
    if (!QFileInfo::exists(table)) {
        m_dialogs->warn(this, noContourFile());
        return;
    }
    pcKimenet->setCurrentWidget(tsKONTUR);
    outmemo = OutMemoKONTUR;
    outmemo->setEnabled(false);
    outmemo->appendLine(conversionHeading());
    sbDXF->setText(RunTexts::stop());
    RefreshRunButtons(false);
    // The project file itself is the converter's input: it draws the sources
    // of that file only, not of the files it includes.
    DosComDxf->setCommand(isodxf(futid, table));
    startRun(DosComDxf, QStringLiteral("..."));
}

// Unlike the other two runs, no blank line is added to the pane when this run ends.
void MainWindow::DosComDxfTerminated(const QString &result)
{
    m_history.appendResult(result);
    showCommandHistory();
    // No half-written drawing is left next to the project.
    if (result != RunTexts::ok())
        QFile::remove(resultPath(futid, futmag, QStringLiteral(".dxf")));
    OutMemoKONTUR->setEnabled(true);
    RefreshRunButtons(true);
}
