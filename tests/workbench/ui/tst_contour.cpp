// Contouring, the noise map and the DXF export from the calculation page,
// with the stand-in child in place of gnuplot, the renderer and the
// converter, and once with the real gnuplot.
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/program_locator.h"
#include "ui/calculation_page.h"
#include "ui/run_fixture.h"
#include "ui/scripted_dialogs.h"

using namespace runs;

namespace {

// Whole strings the page must show; a test fails on any change of wording.
const QString noProject = QStringLiteral("Nincs projekt betöltve!");
const QString noMaxima = QStringLiteral("Nincs max. koncentráció fájl! Futassa a számítást előbb!");
const QString noGrid = QStringLiteral("Nincs adatfájl! Futassa a számítást előbb!");
const QString noTable =
    QStringLiteral("Nincs kontúrfájl, kérjük futassa a kontúrozást előbb!");

QStringList argumentsIn(const QString &path)
{
    return QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A result as a run leaves it: newer than the project file the test writes
// next, so that it counts as made from that input.
bool writeResult(const QString &path, const QByteArray &bytes)
{
    if (!writeBytes(path, bytes))
        return false;
    // The file must be open for setFileTime. Moving the time an hour ahead makes the result newer
    // than the project file the test writes next, so the scan treats it as current.
    QFile written(path);
    return written.open(QIODevice::ReadWrite) &&
           written.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                               QFileDevice::FileModificationTime);
}

// A project beside the grid files of a run, as the engine leaves them.
struct ContourProject {
    QTemporaryDir folder;
    // Members initialise in declaration order, so `folder` exists before these paths are taken
    // from it. Moving `folder` below them would break that.
    QString input = folder.filePath("a.inp");
    QString stem = folder.filePath("a");

    // file(".dat") gives "<folder>/a.dat"; suffixes such as "-forrasok.dxf" are appended the same
    // way.
    QString file(const char *suffix) const { return stem + QLatin1String(suffix); }
    // The content "x" is enough where only existence and file time matter.
    bool write(const char *suffix, const QByteArray &bytes = "x") const
    {
        return writeResult(file(suffix), bytes);
    }
};

}  // namespace

class TestContour : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;

    // A hidden tab stays in the tab widget: indexOf still finds it, and isTabVisible tells shown
    // from hidden.
    bool isTabShown(const MainWindow &window, const char *tab)
    {
        auto *tabs = named<QTabWidget>(&window, "pcKimenet");
        return tabs->isTabVisible(tabs->indexOf(named(&window, tab)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        QVERIFY(linkChildren(m_bin.path()));
    }

    // The scripts live in the process environment, so a script left by one test would drive the
    // children of the next.
    void cleanup() { clearScripts(); }

    void contour_controls_start_as_designed()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        struct Box {
            const char *name;
            int minimum, maximum, value;
        };
        // Minimum 10..100 starting at 30, step 1..30 starting at 1, maximum 0..120 starting at 90.
        for (const Box &box : {Box{"seMindB", 10, 100, 30}, Box{"seLepkozdB", 1, 30, 1},
                               Box{"seMaxdB", 0, 120, 90}}) {
            auto *spin = named<QSpinBox>(&window, box.name);
            QCOMPARE(spin->minimum(), box.minimum);
            QCOMPARE(spin->maximum(), box.maximum);
            QCOMPARE(spin->value(), box.value);
        }
        QCOMPARE(button(window, "sbKonturozas")->text(), QStringLiteral("KONTÚROZÁS"));
        QCOMPARE(button(window, "sbDXF")->text(), QStringLiteral("DXF"));
        QVERIFY(!button(window, "sbKonturozas")->isEnabled());
        QVERIFY(!button(window, "sbDXF")->isEnabled());
        QVERIFY(!isTabShown(window, "tsTERKEP"));
        // The count includes the hidden map tab.
        QCOMPARE(named<QTabWidget>(&window, "pcKimenet")->count(), 4);
    }

    void minimum_change_raises_the_maximum_lower_bound()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        auto *minimum = named<QSpinBox>(&window, "seMindB");
        auto *step = named<QSpinBox>(&window, "seLepkozdB");
        auto *maximum = named<QSpinBox>(&window, "seMaxdB");

        step->setValue(5);
        QCOMPARE(maximum->minimum(), 0);
        minimum->setValue(45);
        // The lower bound is minimum plus step: 45 + 5 = 50. Before the minimum changed it stayed
        // 0, even with the step at 5.
        QCOMPARE(maximum->minimum(), 50);
        step->setValue(10);
        // Raising the step alone does not recompute the bound; only a change of the minimum does.
        QCOMPARE(maximum->minimum(), 50);
    }

    // Contouring needs both grid files. Conversion needs only the contour table, with or without
    // them.
    void contour_buttons_follow_the_result_files_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("contour");
        QTest::addColumn<bool>("dxf");
        QTest::newRow("none") << QStringList{} << false << false;
        QTest::newRow("maxima only") << QStringList{".mxc"} << false << false;
        QTest::newRow("levels only") << QStringList{".dat"} << false << false;
        QTest::newRow("both grid files") << QStringList{".mxc", ".dat"} << true << false;
        QTest::newRow("contour table as well") << QStringList{".mxc", ".dat", ".ktr"} << true
                                               << true;
        QTest::newRow("contour table alone") << QStringList{".ktr"} << false << true;
    }

    void contour_buttons_follow_the_result_files()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, contour);
        QFETCH(bool, dxf);
        ContourProject project;
        // The files are written as newer than the project, so the scan inside openProject counts
        // them.
        for (const QString &suffix : files)
            QVERIFY(project.write(qPrintable(suffix)));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(!openProject(window, project.input, vipAndGrid).isEmpty());

        QCOMPARE(button(window, "sbKonturozas")->isEnabled(), contour);
        QCOMPARE(button(window, "sbDXF")->isEnabled(), dxf);
    }

    // A file removed after the scan, or no project at all, is caught at the
    // press, before anything is written or started.
    void missing_files_warn_before_anything_starts_data()
    {
        // Whether a project is opened, which suffixes are deleted after the scan, the slot
        // invoked, and the one warning expected.
        QTest::addColumn<bool>("project");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("warning");
        QTest::newRow("contouring without a project")
            << false << QStringList{} << "sbKonturozasClick" << noProject;
        QTest::newRow("conversion without a project")
            << false << QStringList{} << "sbDXFClick" << noProject;
        QTest::newRow("no maxima") << true << QStringList{".mxc"} << "sbKonturozasClick"
                                   << noMaxima;
        QTest::newRow("no levels") << true << QStringList{".dat"} << "sbKonturozasClick"
                                   << noGrid;
        // With both grid files gone only the maxima warning appears, because that check comes
        // first.
        QTest::newRow("neither: the maxima first")
            << true << QStringList{".mxc", ".dat"} << "sbKonturozasClick" << noMaxima;
        QTest::newRow("no contour table") << true << QStringList{".ktr"} << "sbDXFClick"
                                          << noTable;
    }

    void missing_files_warn_before_anything_starts()
    {
        QFETCH(bool, project);
        QFETCH(QStringList, removed);
        QFETCH(QString, slot);
        QFETCH(QString, warning);
        ContourProject files;
        for (const char *suffix : {".mxc", ".dat", ".ktr"})
            QVERIFY(files.write(suffix));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        if (project)
            QVERIFY(!openProject(window, files.input, vipAndGrid).isEmpty());
        for (const QString &suffix : removed)
            QVERIFY(QFile::remove(files.file(qPrintable(suffix))));

        // The slot is called by name rather than clicked, because a button disabled when there is
        // no project takes no click.
        QVERIFY(QMetaObject::invokeMethod(window.calculationPage(), qPrintable(slot)));

        // Exactly one dialog, a warning. After it there is no timer, no history, no script file
        // and an empty pane.
        QCOMPARE(dialogs.kinds(), QStringList{"warn"});
        QCOMPARE(dialogs.lastText("warn"), warning);
        QVERIFY(!runTimer(window)->isActive());
        QVERIFY(historyLines(window).isEmpty());
        QVERIFY(!QFile::exists(files.file(".plt")));
        QCOMPARE(paneText(window, "OutMemoKONTUR"), QString());
    }

    // The script from the boxes, a stale table gone before gnuplot starts,
    // and the page naming the table whatever gnuplot did.
    void contouring_runs_gnuplot_on_the_script_data()
    {
        QTest::addColumn<bool>("writesTable");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<QString>("result");
        QTest::newRow("table written") << true << "0" << "OK";
        QTest::newRow("gnuplot failed") << false << "1" << "HIBA(alapadat)";
        QTest::newRow("ended well without a table") << false << "0" << "OK";
    }

    void contouring_runs_gnuplot_on_the_script()
    {
        QFETCH(bool, writesTable);
        QFETCH(QString, exit);
        QFETCH(QString, result);
        ContourProject project;
        QVERIFY(project.write(".mxc") && project.write(".dat"));
        // A stale table with content. The page must delete it before gnuplot starts, so an old
        // table never passes for a new one.
        QVERIFY(project.write(".ktr", "régi táblázat"));
        const QString gnuplotArgs = project.folder.filePath("gnuplot-args");
        const QString sawStaleTable = project.folder.filePath("stale");
        QStringList steps{"argsto:" + gnuplotArgs};
        if (writesTable)
            steps << "touch:" + project.file(".ktr");
        script("gnuplot", steps << "exit:" + exit);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, project.input, vipAndGrid).isEmpty());
        // 40, 5 and 80 must reappear in the script's cntrparam line and in the pane header.
        named<QSpinBox>(&window, "seMindB")->setValue(40);
        named<QSpinBox>(&window, "seLepkozdB")->setValue(5);
        named<QSpinBox>(&window, "seMaxdB")->setValue(80);

        clickButton(&window, "sbKonturozas");
        QCOMPARE(button(window, "sbKonturozas")->text(), QStringLiteral("STOP"));
        QVERIFY(!named<QPlainTextEdit>(&window, "OutMemoKONTUR")->isEnabled());
        QVERIFY(waitIdle(window));

        const QByteArray scriptBytes = fileBytes(project.file(".plt"));
        const QList<QByteArray> lines = scriptBytes.split('\n');
        // Splitting thirteen CR LF lines on '\n' gives fourteen pieces, the last one empty. Each
        // piece keeps its '\r'.
        QCOMPARE(lines.size(), 14);  // thirteen lines, each ended by CR LF
        QVERIFY(scriptBytes.endsWith("\r\n"));
        QCOMPARE(lines.at(3), QByteArray("set title \"a\"\r"));
        QCOMPARE(lines.at(6), QByteArray("set cntrparam levels incremental 40, 5, 80\r"));
        // Paths go into the script as UTF-8 between single quotes.
        QCOMPARE(lines.at(11), "set table '" + project.file(".ktr").toUtf8() + "'\r");
        QCOMPARE(lines.at(12), "splot '" + project.file(".dat").toUtf8() + "'\r");
        QCOMPARE(argumentsIn(gnuplotArgs), QStringList{project.file(".plt")});
        // The stale table went before gnuplot ran.
        QCOMPARE(QFile::exists(project.file(".ktr")), writesTable);
        if (writesTable)
            QCOMPARE(fileBytes(project.file(".ktr")), QByteArray());

        const QStringList history = historyLines(window);
        // Exit 1 gives "HIBA(alapadat)". Exit 0 is "OK" even when no table was written.
        QVERIFY2(history.first().endsWith(QStringLiteral("   gnuplot \"") + project.file(".plt") +
                                          QStringLiteral("\"...") + result),
                 qPrintable(history.first()));
        // A new table sends the user to the map with its lines.
        QCOMPARE(currentOutputTab(window),
                 writesTable ? QStringLiteral("tsTERKEP") : QStringLiteral("tsKONTUR"));
        // The first three pane lines are an empty line, the levels and the table path, in every
        // row.
        const QStringList page = paneText(window, "OutMemoKONTUR").split('\n');
        QCOMPARE(page.mid(0, 3),
                 QStringList({"", "Kontúrozás:     kezdő=40dB  lépésköz=5dB  záró=80dB",
                              "eredményfájl: " + project.file(".ktr")}));
        QVERIFY(named<QPlainTextEdit>(&window, "OutMemoKONTUR")->isEnabled());
        QCOMPARE(button(window, "sbKonturozas")->text(), QStringLiteral("KONTÚROZÁS"));
        QVERIFY(button(window, "sbKonturozas")->isEnabled());
        // Conversion is enabled only when a table exists after the run.
        QCOMPARE(button(window, "sbDXF")->isEnabled(), writesTable);

        QCOMPARE(history.size(), 1);
    }

    void script_that_cannot_be_written_is_reported()
    {
        ContourProject project;
        QVERIFY(project.write(".mxc") && project.write(".dat"));
        // A folder where the script should go: no one can write it there.
        QVERIFY(QDir().mkdir(project.file(".plt")));
        const QString started = project.folder.filePath("started");
        // If gnuplot were started despite the failure, this marker would appear.
        script("gnuplot", {"touch:" + started});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, project.input, vipAndGrid).isEmpty());

        clickButton(&window, "sbKonturozas");

        // A single error that names the script path. The page is back to idle with no history.
        QCOMPARE(dialogs.kinds(), QStringList{"error"});
        QVERIFY(dialogs.lastText("error").contains(project.file(".plt")));
        QVERIFY(!runTimer(window)->isActive());
        QCOMPARE(button(window, "sbKonturozas")->text(), QStringLiteral("KONTÚROZÁS"));
        QVERIFY(button(window, "sbKonturozas")->isEnabled());
        QVERIFY(named<QPlainTextEdit>(&window, "OutMemoKONTUR")->isEnabled());
        QVERIFY(historyLines(window).isEmpty());
        // Gives a wrongly started child 200 ms to touch the marker before its absence is checked.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(started));
    }

    // The real gnuplot on a project whose folder holds every character the
    // script must quote.
    void real_gnuplot_writes_the_table_of_an_awkward_path()
    {
        const QString gnuplot = locateProgram("gnuplot", QString(), pathDirectories());
        if (gnuplot.isEmpty())
            QSKIP("gnuplot is not installed");
        QTemporaryDir folder;
        // The folder name holds an apostrophe, double quotes, a backtick, $(), a backslash and a
        // non-ASCII letter. The stem adds another apostrophe and a space.
        const QString awkward = QStringLiteral("it's \"q\" `echo x` $(y) \\ á");
        QVERIFY(QDir(folder.path()).mkpath(awkward));
        const QString stem = folder.filePath(awkward + "/it's a");
        QByteArray grid;
        // A 5 by 5 grid written in blocks separated by blank lines. The level 40 + x/2 + y/4 runs
        // from 40 at (0,0) to 70 at (40,40), so the lines from 45 in steps of 5 cross it.
        for (int y = 0; y <= 40; y += 10) {
            for (int x = 0; x <= 40; x += 10)
                grid += QByteArray::number(x) + '\t' + QByteArray::number(y) + '\t' +
                        QByteArray::number(40 + x / 2 + y / 4) + "\r\n";
            grid += "\r\n";
        }
        QVERIFY(writeResult(stem + ".dat", grid));
        // The maxima file only has to exist and be newer than the project for contouring to be
        // enabled.
        QVERIFY(writeResult(stem + ".mxc", "0\r\n"));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        // gnuplot from PATH; no renderer anywhere.
        searchOnly(window, {QFileInfo(gnuplot).path()});
        QVERIFY(!openProject(window, stem + ".inp", vipAndGrid).isEmpty());
        named<QSpinBox>(&window, "seMindB")->setValue(45);
        // The maximum stays at its default of 90, above every level of the grid.
        named<QSpinBox>(&window, "seLepkozdB")->setValue(5);

        clickButton(&window, "sbKonturozas");
        QVERIFY(waitIdle(window));

        // "OK" right after the closing quote shows the path reached gnuplot whole.
        QVERIFY2(historyLines(window).first().endsWith("\"...OK"),
                 qPrintable(historyLines(window).first()));
        QVERIFY(fileBytes(stem + ".ktr").contains("# Contour"));
        QVERIFY(button(window, "sbDXF")->isEnabled());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The converter reads the project file and the table; a drawing left by
    // a conversion that did not end well is removed.
    void conversion_keeps_only_a_finished_drawing_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("kept");
        QTest::newRow("ended well") << QStringList{"exit:0"} << "OK" << true;
        QTest::newRow("error") << QStringList{"exit:1"} << "HIBA(alapadat)" << false;
        // Signal 11 is reported as 139, which is 128 + 11.
        QTest::newRow("crashed") << QStringList{"signal:11"} << "HIBA(139)" << false;
    }

    void conversion_keeps_only_a_finished_drawing()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, result);
        QFETCH(bool, kept);
        ContourProject project;
        QVERIFY(project.write(".ktr"));
        // A sources drawing from earlier that must survive every outcome of the conversion.
        QVERIFY(project.write("-forrasok.dxf"));
        const QString arguments = project.folder.filePath("isodxf-args");
        // The converter records its arguments, creates the drawing and prints a line holding a
        // non-ASCII byte that the pane must show decoded. The row's steps follow.
        script("isodxf", QStringList{"argsto:" + arguments, "touch:" + project.file(".dxf"),
                                     "out:2 kont\\xfarvonal\\n"} +
                             steps);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, project.input, vipAndGrid).isEmpty());

        clickButton(&window, "sbDXF");
        QCOMPARE(button(window, "sbDXF")->text(), QStringLiteral("STOP"));
        QVERIFY(waitIdle(window));

        // The project file, the table and "dB", in that order.
        QCOMPARE(argumentsIn(arguments),
                 QStringList({project.input, project.file(".ktr"), "dB"}));
        // The history separates the quoted arguments by two spaces.
        QVERIFY2(historyLines(window).last().endsWith(
                     QStringLiteral("   isodxf  \"%1\"  \"%2\"  dB...")
                         .arg(project.input, project.file(".ktr")) +
                     result),
                 qPrintable(historyLines(window).last()));
        QCOMPARE(paneText(window, "OutMemoKONTUR"),
                 QStringLiteral("Kontúrfájl -> DXF konverzió:\n2 kontúrvonal"));
        QCOMPARE(currentOutputTab(window), QStringLiteral("tsKONTUR"));
        // The drawing the child created is kept only after exit 0.
        QCOMPARE(QFile::exists(project.file(".dxf")), kept);
        QVERIFY(QFile::exists(project.file("-forrasok.dxf")));
        QCOMPARE(button(window, "sbDXF")->text(), QStringLiteral("DXF"));
        QVERIFY(button(window, "sbDXF")->isEnabled());
        QVERIFY(named<QPlainTextEdit>(&window, "OutMemoKONTUR")->isEnabled());
    }

    // A second press stops gnuplot or the converter;
    // the end handlers still restore the page.
    void stop_during_contouring_or_conversion_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("hanging");
        QTest::addColumn<int>("historyLines");
        // One history line in each row: only the pressed program was started.
        QTest::newRow("gnuplot") << "sbKonturozas" << "gnuplot" << 1;
        QTest::newRow("converter") << "sbDXF" << "isodxf" << 1;
    }

    void stop_during_contouring_or_conversion()
    {
        QFETCH(QString, start);
        QFETCH(QString, hanging);
        QFETCH(int, historyLines);
        ContourProject project;
        for (const char *suffix : {".mxc", ".dat", ".ktr"})
            QVERIFY(project.write(suffix));
        const QString running = project.folder.filePath("running");
        // In the gnuplot row the next call sets the same variable, so the hanging script replaces
        // this one.
        script("gnuplot", {"touch:" + project.file(".ktr")});
        // The drawing first: "running" tells the test the child is past it.
        script(hanging, {"touch:" + project.file(".dxf"), "touch:" + running, "hang"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, project.input, vipAndGrid).isEmpty());

        clickButton(&window, qPrintable(start));
        // Waits until the child is past the drawing, so the stop lands while it hangs.
        QTRY_VERIFY(QFile::exists(running));
        QCOMPARE(button(window, qPrintable(start))->text(), QStringLiteral("STOP"));
        QVERIFY(runTimer(window)->isActive());
        // The second press on the same button, now reading STOP, ends the child.
        clickButton(&window, qPrintable(start));
        QVERIFY(waitIdle(window));

        const QStringList history = runs::historyLines(window);
        QCOMPARE(history.size(), historyLines);
        // A stopped run ends its history line with "LEÁLLÍTVA" instead of "OK" or an error.
        QVERIFY(history.last().endsWith(QStringLiteral("...LEÁLLÍTVA")));
        QCOMPARE(button(window, "sbKonturozas")->text(), QStringLiteral("KONTÚROZÁS"));
        QCOMPARE(button(window, "sbDXF")->text(), QStringLiteral("DXF"));
        QVERIFY(button(window, "sbKonturozas")->isEnabled());
        QVERIFY(named<QPlainTextEdit>(&window, "OutMemoKONTUR")->isEnabled());
        // A stopped conversion leaves no drawing.
        QCOMPARE(QFile::exists(project.file(".dxf")), hanging != "isodxf");
    }
};

QTEST_MAIN(TestContour)
#include "tst_contour.moc"
