// The contouring script: its thirteen lines, the quoting that keeps any
// path one string, and gnuplot itself accepting it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/gnuplot_script.h"

// Checks the script lines and their byte encoding, the two quoting styles, the path check, the
// title and page texts, and finally a run of the real gnuplot on the written script.
class TestGnuplotScript : public QObject {
    Q_OBJECT

private slots:
    // The arguments are the title, the table path, the data path, then the start, step and end
    // levels; they show up as "40, 5, 80" in the seventh line.
    void thirteenLinesExact() {
        const QStringList script = gnuplotScript(QStringLiteral("a"), QStringLiteral("/p/a.ktr"),
                                                 QStringLiteral("/p/a.dat"), 40, 5, 80);
        const QStringList expected{
            "set noborder",
            "set mapping cartesian",
            "set nosurface",
            "set title \"a\"",
            "set contour base",
            "set cntrparam cubicspline",
            "set cntrparam levels incremental 40, 5, 80",
            "set view 0,0,1",
            "set style data lines",
            "set format y \"%.1f\"",
            "set format x \"%.1f\"",
            "set table '/p/a.ktr'",
            "splot '/p/a.dat'",
        };
        // The order and count of the thirteen lines are fixed. The title is double-quoted, while
        // the table and data paths are single-quoted.
        QCOMPARE(script, expected);
    }

    // The command-line writer passes levels as the user typed them.
    void levelsAsText() {
        const QString title = QStringLiteral("a");
        const QString ktr = QStringLiteral("/p/a.ktr");
        const QString dat = QStringLiteral("/p/a.dat");
        const QStringList decimal = gnuplotScript(title, ktr, dat, QStringLiteral("45"),
                                                  QStringLiteral("2.5"), QStringLiteral("-5.25"));
        // The text overload writes the levels unchanged, so index 6, the levels line, keeps "2.5"
        // and "-5.25" exactly.
        QCOMPARE(decimal.value(6), QStringLiteral("set cntrparam levels incremental 45, 2.5, -5.25"));
        // For whole numbers the text and int overloads must give the same script.
        QCOMPARE(gnuplotScript(title, ktr, dat, QStringLiteral("-10"), QStringLiteral("5"),
                               QStringLiteral("120")),
                 gnuplotScript(title, ktr, dat, -10, 5, 120));
    }

    void bytesAreUtf8WithCrLf() {
        const QByteArray bytes = gnuplotScriptBytes({QStringLiteral("set title \"Győr\""), QStringLiteral("x")});
        // Every line, the last one included, ends in CR LF, and the accented letter comes out as
        // its UTF-8 bytes.
        QCOMPARE(bytes, QByteArray("set title \"Gy\xc5\x91r\"\r\nx\r\n"));
        const QByteArray whole = gnuplotScriptBytes(gnuplotScript(
            QStringLiteral("a"), QStringLiteral("/p/a.ktr"), QStringLiteral("/p/a.dat"), 30, 1, 90));
        QCOMPARE(whole.count("\r\n"), 13);
        // Thirteen line feeds against thirteen CR LF pairs means no bare line feed anywhere in the
        // output.
        QCOMPARE(whole.count('\n'), 13);
        QVERIFY(whole.endsWith("splot '/p/a.dat'\r\n"));
    }

    void quoting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("single");
        QTest::addColumn<QString>("doubled");
        QTest::newRow("plain") << "/p/a.ktr" << "'/p/a.ktr'" << "\"/p/a.ktr\"";
        // Inside single quotes an apostrophe is written twice, so "''" becomes six apostrophes.
        QTest::newRow("apostrophe") << "/p/it's/a" << "'/p/it''s/a'" << "\"/p/it's/a\"";
        QTest::newRow("two apostrophes") << "''" << "''''''" << "\"''\"";
        // Inside double quotes a backslash comes before a double quote and before a backslash.
        QTest::newRow("double quote") << "a\"b" << "'a\"b'" << "\"a\\\"b\"";
        QTest::newRow("backslash") << "a\\n" << "'a\\n'" << "\"a\\\\n\"";
        // gnuplot runs back-quoted text through the shell inside double quotes.
        QTest::newRow("back quote") << "a`id`" << "'a`id`'" << "\"a\\140id\\140\"";
        QTest::newRow("blanks and accents") << "/home/Péter/a b" << "'/home/Péter/a b'"
                                            << "\"/home/Péter/a b\"";
        QTest::newRow("empty") << "" << "''" << "\"\"";
    }

    void quoting() {
        QFETCH(QString, text);
        QFETCH(QString, single);
        QFETCH(QString, doubled);
        QCOMPARE(gpSingleQuoted(text), single);
        QCOMPARE(gpDoubleQuoted(text), doubled);
    }

    void scriptSafePath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "/p/a.dat" << true;
        QTest::newRow("quotes, blanks, accents") << "/p/it's \"ő\"/a b.dat" << true;
        // A '<' inside the path is harmless; only its place at the start counts.
        QTest::newRow("a '<' inside") << "/p/<a>.dat" << true;
        QTest::newRow("line feed") << "/p/a\nb.dat" << false;
        QTest::newRow("carriage return") << "/p/a\rb.dat" << false;
        QTest::newRow("tab") << "/p/a\tb.dat" << false;
        QTest::newRow("escape") << "/p/a\x1b[2Jb.dat" << false;
        QTest::newRow("delete") << "/p/a\x7f.dat" << false;
        // A data file name starting with '<' is a shell command to gnuplot.
        QTest::newRow("command") << "<rm x.dat" << false;
        // Blanks before the '<' do not make the path acceptable.
        QTest::newRow("command after blanks") << "  <rm x.dat" << false;
        QTest::newRow("pipe") << "|rm x.ktr" << false;
    }

    void scriptSafePath() {
        QFETCH(QString, path);
        QFETCH(bool, safe);
        QCOMPARE(::scriptSafePath(path), safe);
    }

    void titleIsTheBareName() {
        QCOMPARE(gnuplotTitle(QStringLiteral("/p/a.inp")), QStringLiteral("a"));
        // Only the directory and the last extension are dropped, so "a.b" keeps its inner dot and
        // the dot in "p.d" has no effect.
        QCOMPARE(gnuplotTitle(QStringLiteral("/p.d/a.b.inp")), QStringLiteral("a.b"));
        QCOMPARE(gnuplotTitle(QStringLiteral("/p/Győr")), QStringLiteral("Győr"));
    }

    void pageLines() {
        QCOMPARE(contourHeading(30, 1, 90), QStringLiteral("Kontúrozás:     kezdő=30dB  lépésköz=1dB  záró=90dB"));
        QCOMPARE(conversionHeading(), QStringLiteral("Kontúrfájl -> DXF konverzió:"));
        QCOMPARE(contourResultLine(QStringLiteral("/p/a.ktr")), QStringLiteral("eredményfájl: /p/a.ktr"));
    }

    // The real gnuplot on a folder named with an apostrophe and a blank, and
    // a title that would run a shell command if it were quoted carelessly.
    void gnuplotWritesTheTableForAHostilePath() {
        const QString gnuplotProgram = QStandardPaths::findExecutable(QStringLiteral("gnuplot"));
        // The test is skipped, not failed, where no gnuplot is on PATH.
        if (gnuplotProgram.isEmpty()) QSKIP("gnuplot is not installed");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.filePath(QStringLiteral("it's a \"dir\" ő"));
        QVERIFY(QDir().mkpath(folder));
        const QString futnev = folder + QStringLiteral("/zaj `terv`");
        const QString datPath = futnev + QStringLiteral(".dat");
        const QString ktrPath = futnev + QStringLiteral(".ktr");
        const QString planted = root.filePath(QStringLiteral("planted"));
        // Both paths pass the check, so the run tests the quoting and not the refusal.
        QVERIFY(::scriptSafePath(datPath) && ::scriptSafePath(ktrPath));

        QFile dat(datPath);
        QVERIFY(dat.open(QIODevice::WriteOnly));
        // This is a 3 by 3 grid whose blank lines end each row for splot. The values run from 30
        // to 70, so the levels 40 to 60 all fall inside it.
        dat.write("0 0 30\n0 1 40\n0 2 50\n\n1 0 40\n1 1 50\n1 2 60\n\n2 0 50\n2 1 60\n2 2 70\n");
        dat.close();

        // The title holds a backslash, a double quote and a back-quoted command that would create
        // the planted file if it ran.
        const QString title = QStringLiteral("a\\b\"c`touch %1`").arg(planted);
        QFile script(futnev + QStringLiteral(".plt"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(gnuplotScriptBytes(gnuplotScript(title, ktrPath, datPath, 40, 5, 60)));
        script.close();

        QProcess gnuplot;
        // Merged channels put gnuplot's error text into output, which is shown on failure.
        gnuplot.setProcessChannelMode(QProcess::MergedChannels);
        gnuplot.setWorkingDirectory(root.path());
        gnuplot.start(gnuplotProgram, {script.fileName()});
        QVERIFY(gnuplot.waitForFinished(30000));
        const QByteArray output = gnuplot.readAll();
        QVERIFY2(gnuplot.exitStatus() == QProcess::NormalExit && gnuplot.exitCode() == 0, output.constData());

        QFile ktr(ktrPath);
        QVERIFY2(ktr.open(QIODevice::ReadOnly), output.constData());
        const QByteArray table = ktr.readAll();
        // The levels 40 step 5 to 60 give 40, 45, 50, 55 and 60; three of these labels are looked
        // for in the table.
        for (const char *level : {"label:       40", "label:       50", "label:       60"}) {
            QVERIFY2(table.contains(level), table.constData());
        }
        // The planted file does not exist only if the back-quoted command in the title was never
        // run.
        QVERIFY2(!QFile::exists(planted), "the title ran a shell command");
    }
};

QTEST_GUILESS_MAIN(TestGnuplotScript)
#include "tst_gnuplot_script.moc"
