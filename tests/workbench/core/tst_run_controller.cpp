// The run controller against the scripted stand-in child: which run may
// start in each state, STOP, a child that crashes, the contouring's two
// children in one run, and closing while a child runs.
#include <QSignalSpy>
#include <QTest>

#include "runner/console_runner.h"
#include "runner/run_controller.h"

namespace {

const QString fakechild = QStringLiteral(WORKBENCH_FAKECHILD);

ChildCommand script(const QStringList &steps)
{
    return {fakechild, steps, QStringLiteral("fakechild")};
}

const RunOrigin project{QStringLiteral("/p/a.inp"), QString()};

// "vip:running" for every kind, in the order of allRunKinds.
QStringList states(const RunController &runs)
{
    QStringList seen;
    for (RunKind kind : allRunKinds) {
        switch (runs.state(kind)) {
        case RunState::idle:
            seen << QStringLiteral("idle");
            break;
        case RunState::running:
            seen << QStringLiteral("running");
            break;
        case RunState::stopping:
            seen << QStringLiteral("stopping");
            break;
        }
    }
    return seen;
}

bool waitIdle(const RunController &runs)
{
    return QTest::qWaitFor([&] { return !runs.anyActive(); }, 15000);
}

}  // namespace

class TestRunController : public QObject {
    Q_OBJECT

private slots:
    // While one run is active no other may start, whichever it is; its own
    // button is the only one that does anything (STOP).
    void one_run_at_a_time_data()
    {
        QTest::addColumn<int>("active");
        QTest::addColumn<QStringList>("expected");
        const QString i = QStringLiteral("idle"), r = QStringLiteral("running");
        QTest::newRow("vip") << 0 << QStringList{r, i, i, i, i};
        QTest::newRow("test") << 1 << QStringList{i, r, i, i, i};
        QTest::newRow("grid") << 2 << QStringList{i, i, r, i, i};
        QTest::newRow("contour") << 3 << QStringList{i, i, i, r, i};
        QTest::newRow("dxf") << 4 << QStringList{i, i, i, i, r};
    }

    void one_run_at_a_time()
    {
        QFETCH(int, active);
        QFETCH(QStringList, expected);
        const RunKind kind = allRunKinds[active];
        RunController runs;
        QCOMPARE(states(runs), QStringList(5, QStringLiteral("idle")));
        QVERIFY(runs.mayStart(kind));

        QVERIFY(runs.start(kind, script({"hang"}), project));
        QCOMPARE(states(runs), expected);
        for (RunKind other : allRunKinds) {
            QVERIFY(!runs.mayStart(other));
            QVERIFY(!runs.start(other, script({"exit:0"}), project));
            if (other != kind)
                runs.stop(other);  // another kind's STOP does nothing
        }
        QCOMPARE(states(runs), expected);

        QSignalSpy finished(&runs, &RunController::finished);
        runs.stop(kind);
        QCOMPARE(runs.state(kind), RunState::stopping);
        QVERIFY(waitIdle(runs));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("LEÁLLÍTVA"));
        QVERIFY(finished.at(0).at(2).toBool());
        QCOMPARE(states(runs), QStringList(5, QStringLiteral("idle")));
        QVERIFY(runs.mayStart(kind));
    }

    void the_end_of_a_child_ends_its_run_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("result");
        QTest::newRow("ended well") << QStringList{"out:x\\n"} << "OK";
        QTest::newRow("engine error") << QStringList{"exit:1"} << "HIBA(alapadat)";
        QTest::newRow("crashed") << QStringList{"signal:11"} << "HIBA(139)";
        QTest::newRow("not found") << QStringList{} << "HIBA: Az alkalmazás nem indul!";
    }

    void the_end_of_a_child_ends_its_run()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, result);
        RunController runs;
        QSignalSpy finished(&runs, &RunController::finished);
        QStringList lines;
        connect(&runs, &RunController::newLine, this,
                [&](RunKind, const QString &line, OutputType type) {
                    if (type == otEntireLine)
                        lines << line;
                });
        const ChildCommand command =
            steps.isEmpty() ? ChildCommand{QStringLiteral("/nincs/ilyen/program"), {}, {}}
                            : script(steps);
        QVERIFY(runs.start(RunKind::grid, command, project));
        QVERIFY(waitIdle(runs));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<RunKind>(), RunKind::grid);
        QCOMPARE(finished.at(0).at(1).toString(), result);
        QVERIFY(!finished.at(0).at(2).toBool());
        if (result == QStringLiteral("OK"))
            QCOMPARE(lines, QStringList{"x"});
        // The run remembers whose it was, for its log and results.
        QCOMPARE(runs.origin().futid, project.futid);
    }

    // Closing the window: the running child is killed and the run ends.
    void closing_stops_what_runs()
    {
        RunController runs;
        QSignalSpy finished(&runs, &RunController::finished);
        QVERIFY(runs.start(RunKind::vip, script({"hang"}), project));
        runs.stopAll();
        QVERIFY(waitIdle(runs));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("LEÁLLÍTVA"));
        runs.stopAll();  // nothing runs: nothing happens
        QVERIFY(!runs.anyActive());
    }
};

QTEST_GUILESS_MAIN(TestRunController)
#include "tst_run_controller.moc"
