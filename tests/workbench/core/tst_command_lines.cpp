// Each child's program, argument list and history text.
#include <QTest>

#include "core/command_lines.h"

class TestCommandLines : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a built ChildCommand with the program name, the argument list and the history
    // text it must carry.
    void commands_data() {
        QTest::addColumn<ChildCommand>("command");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("display");

        const QString plain = QStringLiteral("/p/a.inp");
        // An observation-point run passes the input path and "vip". The history shows the path in
        // double quotes, while the argument itself has none.
        QTest::newRow("observation points") << engineVip(plain) << "velora4" << QStringList{plain, "vip"}
                                            << "velora4 \"/p/a.inp\" vip";
        // The thread count goes last, as one argument "--cpu=N" after "rech".
        QTest::newRow("grid") << engineGrid(plain, 4) << "velora4" << QStringList{plain, "rech", "--cpu=4"}
                              << "velora4 \"/p/a.inp\" rech --cpu=4";
        QTest::newRow("grid, many threads")
            << engineGrid(plain, 16) << "velora4" << QStringList{plain, "rech", "--cpu=16"}
            << "velora4 \"/p/a.inp\" rech --cpu=16";
        // The companion takes the same arguments; only the program and the
        // name the history shows change.
        const EngineProgram contrib = EngineProgram::velora4Contrib;
        // EngineProgram::velora4Contrib changes only the program name. The argument list stays the
        // same as for velora4.
        QTest::newRow("observation points, contributions kept")
            << engineVip(plain, contrib) << "velora4-contrib" << QStringList{plain, "vip"}
            << "velora4-contrib \"/p/a.inp\" vip";
        QTest::newRow("grid, contributions kept")
            << engineGrid(plain, 4, contrib) << "velora4-contrib"
            << QStringList{plain, "rech", "--cpu=4"} << "velora4-contrib \"/p/a.inp\" rech --cpu=4";
        // Naming velora4 explicitly gives the same command as the default.
        QTest::newRow("grid, velora4 named") << engineGrid(plain, 4, EngineProgram::velora4)
                                             << "velora4" << QStringList{plain, "rech", "--cpu=4"}
                                             << "velora4 \"/p/a.inp\" rech --cpu=4";
        // A test run puts "teszt" where a grid run puts the --cpu argument.
        QTest::newRow("test") << engineTest(plain) << "velora4" << QStringList{plain, "rech", "teszt"}
                              << "velora4 \"/p/a.inp\" rech teszt";
        QTest::newRow("gnuplot") << gnuplot(QStringLiteral("/p/a.plt")) << "gnuplot" << QStringList{"/p/a.plt"}
                                 << "gnuplot \"/p/a.plt\"";
        // The converter gets the input path, the .ktr path and "dB". Its history text puts two
        // blanks before and after each quoted path, unlike the engine lines.
        QTest::newRow("converter") << isodxf(plain, QStringLiteral("/p/a.ktr")) << "isodxf"
                                   << QStringList{plain, "/p/a.ktr", "dB"}
                                   << "isodxf  \"/p/a.inp\"  \"/p/a.ktr\"  dB";

        // Blanks, quotes and shell characters stay inside their one argument.
        const QString hostile = QStringLiteral("/home/ő/my \"x\" 'y' $(z);.d/a b.inp");
        // The argument list carries the path unchanged. The history only wraps it in double
        // quotes, so its inner quotes and shell characters appear as given.
        QTest::newRow("hostile project path")
            << engineGrid(hostile, 2) << "velora4" << QStringList{hostile, "rech", "--cpu=2"}
            << QStringLiteral("velora4 \"%1\" rech --cpu=2").arg(hostile);
        const QString hostileStem = QStringLiteral("/home/ő/my \"x\" 'y' $(z);.d/a b");
        // The script path is the stem with ".plt" appended, passed as a single argument.
        QTest::newRow("hostile script path")
            << gnuplot(hostileStem + ".plt") << "gnuplot" << QStringList{hostileStem + ".plt"}
            << QStringLiteral("gnuplot \"%1.plt\"").arg(hostileStem);
        QTest::newRow("hostile converter paths")
            << isodxf(hostile, hostileStem + ".ktr") << "isodxf"
            << QStringList{hostile, hostileStem + ".ktr", "dB"}
            << QStringLiteral("isodxf  \"%1\"  \"%2.ktr\"  dB").arg(hostile, hostileStem);
    }

    // The program is compared as a bare name, not a path, and the three fields are checked
    // separately so a failure names the one that differs.
    void commands() {
        QFETCH(ChildCommand, command);
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, display);
        QCOMPARE(command.program, program);
        QCOMPARE(command.args, args);
        QCOMPARE(command.display, display);
    }
};

// GUILESS: building commands needs no widgets.
QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_command_lines.moc"
