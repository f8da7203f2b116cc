// The whole road on the bundled example site, pressed through the window as
// an engineer presses it: the real engine at the observation points and on
// the grid, the real gnuplot, the noise map read from the results and the
// converter.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "core/program_locator.h"
#include "ui/noise_map_panel.h"
#include "ui/noise_map_view.h"
#include "ui/run_fixture.h"
#include "ui/scripted_dialogs.h"

using namespace runs;

namespace {

// Base name shared by the example's input, the extra input copied beside it, and every result file
// the runs leave.
const QString example = QStringLiteral("gyor-ipartelep");

// Every line ended by CR LF, and the text the page showed.
void checkLog(const QString &path, const QString &shown)
{
    // An empty log means the run wrote none, or the path is wrong; the path is printed on failure.
    const QByteArray log = fileBytes(path);
    QVERIFY2(!log.isEmpty(), qPrintable(path));
    // Equal counts of CR LF and LF mean there is no bare LF anywhere in the log.
    QCOMPARE(log.count("\r\n"), log.count('\n'));
    // The log is decoded from Windows-1250. It must equal the pane text with each LF made CR LF
    // and a final CR LF added, so pane "a\nb" matches log "a\r\nb\r\n".
    QCOMPARE(fromCp1250(log), QString(shown).replace('\n', "\r\n") + "\r\n");
}

// The example site in `folder`, with a coarser grid of the same site: the
// road is the same, and it is walked in seconds, also under the sanitizers.
// The input's path; empty when it could not be set up.
QString coarseExample(const QTemporaryDir &folder)
{
    // Both inputs are needed by the engine. A missing example file, or an existing target, makes
    // the copy fail and the setup return empty.
    for (const QString &name : {example + ".inp", example + "-epuletek.inp"})
        if (!QFile::copy(QStringLiteral(VELORA_EXAMPLES "/") + name, folder.filePath(name)))
            return {};
    const QString input = folder.filePath(example + ".inp");
    QByteArray site = fileBytes(input);
    // The trailing space is part of the match, and exactly one occurrence is required. A grid line
    // that is missing, differs or repeats therefore refuses the setup instead of running the
    // full-size grid.
    const QByteArray grid("ZREC 600 400 10 10 4 ");
    if (site.count(grid) != 1 || !writeBytes(input, site.replace(grid, "ZREC 600 400 60 60 4 ")))
        return {};
    return input;
}

}  // namespace

// Runs the engine, companion and converter built with this tree, found through compile-time paths.
// Each test works on its own temporary copy of the example, so the bundled files are never
// written.
class TestCalculationChain : public QObject {
    Q_OBJECT

private slots:
    void example_site_from_grid_to_drawings_and_map()
    {
        // The PATH folders serve twice: to skip when gnuplot is absent, and as the tail of the
        // search order below.
        const QStringList path = pathDirectories();
        if (locateProgram("gnuplot", QString(), path).isEmpty())
            QSKIP("gnuplot is not installed");
        QTemporaryDir folder;
        const QString input = coarseExample(folder);
        QVERIFY(!input.isEmpty());
        const QString stem = folder.filePath(example);

        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The programs of this build first, gnuplot along PATH.
        searchOnly(window, QStringList{QFileInfo(QStringLiteral(VELORA4_PROGRAM)).path(),
                                       QFileInfo(QStringLiteral(ISODXF_PROGRAM)).path()} +
                               path);
        QVERIFY(window.openProjectFile(input));
        // The scan enables the point and grid runs from the project. Contouring stays disabled
        // until the grid run has left its .dat and .mxc.
        clickButton(&window, "sbSzamitas");
        QVERIFY(button(window, "sbVIP")->isEnabled());
        QVERIFY(button(window, "sbFuttat")->isEnabled());
        QVERIFY(!button(window, "sbKonturozas")->isEnabled());

        clickButton(&window, "sbVIP");
        // The engine runs for real here, so each run gets up to four minutes.
        QVERIFY(waitIdle(window, 240000));
        QCOMPARE(currentOutputTab(window), QStringLiteral("tsVIP"));
        const QString vipOutput = paneText(window, "OutMemoVIP");
        QVERIFY2(vipOutput.contains(QStringLiteral("FÁJL FELDOLGOZÁSA")), qPrintable(vipOutput));
        checkLog(stem + "-vip.out", vipOutput);

        auto *slider = named<QSlider>(&window, "tbCPUszal");
        // The maximum thread count keeps the grid run as short as the machine allows.
        slider->setValue(slider->maximum());
        clickButton(&window, "sbFuttat");
        QVERIFY(waitIdle(window, 240000));
        QCOMPARE(currentOutputTab(window), QStringLiteral("tsRECH"));
        checkLog(stem + "-rechalo.out", paneText(window, "OutMemoRECH"));
        // The grid run's two results now enable contouring. Conversion still waits for a contour
        // table.
        QVERIFY(QFileInfo(stem + ".dat").size() > 0);
        QVERIFY(QFileInfo::exists(stem + ".mxc"));
        QVERIFY(button(window, "sbKonturozas")->isEnabled());
        QVERIFY(!button(window, "sbDXF")->isEnabled());

        clickButton(&window, "sbKonturozas");
        QVERIFY(waitIdle(window, 120000));
        // The table must be gnuplot's own output, with its "# Contour" blocks, and the script must
        // be CR LF ended from its first line.
        QVERIFY(fileBytes(stem + ".ktr").contains("# Contour"));
        QVERIFY(fileBytes(stem + ".plt").startsWith("set noborder\r\n"));
        QCOMPARE(currentOutputTab(window), QStringLiteral("tsTERKEP"));
        auto *tabs = named<QTabWidget>(&window, "pcKimenet");
        QVERIFY(tabs->isTabVisible(tabs->indexOf(named(&window, "tsTERKEP"))));
        const auto *map = named<NoiseMapPanel>(&window, "ZajterkepPanel");
        // The map loads in the background after contouring. picture() stays null until loading
        // succeeds, and loadError then gives the reason.
        QVERIFY(QTest::qWaitFor([&] { return !map->loading(); }, 60000));
        QVERIFY2(map->view()->picture(), qPrintable(map->loadError()));
        // The site of the run under the levels, the observation points with
        // the levels of the point run.
        const NoiseMapContent &content = map->view()->picture()->content();
        QVERIFY(content.plan);
        QVERIFY(!content.receivers.isEmpty());
        QVERIFY(content.receivers.first().level_db.has_value());
        QVERIFY(button(window, "sbDXF")->isEnabled());

        clickButton(&window, "sbDXF");
        QVERIFY(waitIdle(window, 120000));
        QCOMPARE(currentOutputTab(window), QStringLiteral("tsKONTUR"));
        // Conversion must yield both drawings, each with an ENTITIES section.
        for (const QString &drawing : {stem + ".dxf", stem + "-forrasok.dxf"})
            QVERIFY2(fileBytes(drawing).contains("ENTITIES"), qPrintable(drawing));

        // One history line for each started program, in order: the point run, the grid run,
        // gnuplot and the converter.
        const QStringList history = historyLines(window);
        const QStringList programs{"velora4", "velora4", "gnuplot", "isodxf"};
        QCOMPARE(history.size(), programs.size());
        for (qsizetype i = 0; i < history.size(); ++i) {
            // The three spaces before and one space after the name keep "velora4" from matching a
            // longer program name.
            QVERIFY2(history[i].contains(QStringLiteral("   ") + programs[i] + ' '),
                     qPrintable(history[i]));
            QVERIFY2(history[i].endsWith(QStringLiteral("...OK")), qPrintable(history[i]));
        }
        // The scripted dialogs record every question and message, so any entry means the window
        // warned or asked somewhere along the road.
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.kinds().join(' ')));
    }

    // With the contributions kept, the same two runs start the companion:
    // the store appears beside the input, and the results and the page are
    // the engine's own.
    void kept_contributions_beside_the_same_results()
    {
        QTemporaryDir folder;
        const QString input = coarseExample(folder);
        QVERIFY(!input.isEmpty());
        const QString stem = folder.filePath(example);
        // The companion is searched for only in the engine's folder, so both builds must sit in
        // the same directory.
        const QString engineDir = QFileInfo(QStringLiteral(VELORA4_PROGRAM)).path();
        QCOMPARE(QFileInfo(QStringLiteral(VELORA4_CONTRIB_PROGRAM)).path(), engineDir);

        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {engineDir});
        QVERIFY(window.openProjectFile(input));
        clickButton(&window, "sbSzamitas");
        auto *slider = named<QSlider>(&window, "tbCPUszal");
        slider->setValue(slider->maximum());

        // The button that starts a run, the pane it fills, its results file, and the store the
        // companion adds.
        struct Run {
            const char *button;
            const char *pane;
            QString results;
            QString store;
        };
        // The point run, with .vdat and -vip.contrib, then the grid run, with .dat and .contrib.
        const Run runs[] = {{"sbVIP", "OutMemoVIP", stem + ".vdat", stem + "-vip.contrib"},
                            {"sbFuttat", "OutMemoRECH", stem + ".dat", stem + ".contrib"}};
        for (const Run &run : runs) {
            clickButton(&window, run.button);
            QVERIFY(waitIdle(window, 240000));
            const QByteArray engineResults = fileBytes(run.results);
            QVERIFY2(!engineResults.isEmpty(), qPrintable(run.results));
            // A plain engine run must leave no store behind.
            QVERIFY(!QFileInfo::exists(run.store));
            const QString enginePane = paneText(window, run.pane);

            // Checked only for the second press and cleared right after, so the next run's first
            // press starts the plain engine again.
            named<QCheckBox>(&window, "cbHozzajarulas")->setChecked(true);
            clickButton(&window, run.button);
            QVERIFY(waitIdle(window, 240000));
            named<QCheckBox>(&window, "cbHozzajarulas")->setChecked(false);

            QVERIFY2(QFileInfo(run.store).size() > 0, qPrintable(run.store));
            // The companion must reproduce the engine's results byte for byte, and the same pane
            // text.
            QVERIFY(fileBytes(run.results) == engineResults);
            QCOMPARE(paneText(window, run.pane), enginePane);
        }

        const QStringList history = historyLines(window);
        // Each run pairs a plain engine press with a companion press, so the names alternate.
        const QStringList programs{"velora4", "velora4-contrib", "velora4", "velora4-contrib"};
        QCOMPARE(history.size(), programs.size());
        for (qsizetype i = 0; i < history.size(); ++i) {
            // The quoted input path follows the name, which proves each program was given this
            // project.
            QVERIFY2(history[i].contains(QStringLiteral("   ") + programs[i] + " \"" + input),
                     qPrintable(history[i]));
            QVERIFY2(history[i].endsWith(QStringLiteral("...OK")), qPrintable(history[i]));
        }
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.kinds().join(' ')));
    }
};

QTEST_MAIN(TestCalculationChain)
#include "tst_calculation_chain.moc"
