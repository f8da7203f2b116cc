// The draft map beside the exact one: the map tab shows the exact run's
// results unless the user chooses the draft, says so plainly while the draft
// is shown, judges an old draft as it judges old results, offers no choice
// without a draft, and contours and converts the draft under its own names.
#include <QCheckBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "ui/input_page.h"
#include "ui/noise_map_panel.h"
#include "ui/noise_map_view.h"
#include "ui/run_fixture.h"
#include "ui/scripted_dialogs.h"

using namespace runs;

namespace {

const QStringList site{QStringLiteral("ZPOF P1 0 0 1 80"), QStringLiteral("ZVIP V1 10 30 4"),
                       QStringLiteral("ZREC 40 40 10 10 4")};

// Five by five receptors 10 m apart from (0, 0), the northern row first as
// the engine writes it; the level grows by 2 dB a column from `west_dB`.
QByteArray gridFile(int west_dB)
{
    QByteArray bytes;
    for (int y = 40; y >= 0; y -= 10) {
        for (int x = 0; x <= 40; x += 10)
            bytes += QByteArray::number(x) + ".00\t" + QByteArray::number(y) + ".00\t000" +
                     QByteArray::number(west_dB + x / 5) + ".000\r\n";
        bytes += "\r\n";
    }
    return bytes;
}

// The .mxc of gridFile(west_dB): the maximum, then x_min, x_max, y_min, y_max.
QByteArray extentsFile(int west_dB)
{
    return QByteArray::number(west_dB + 8) + ".000\r\n0.000\r\n40.000\r\n0.000\r\n40.000\r\n";
}

// A result file written `offset_s` from now: ahead of the project file the
// test writes next when positive, so that it counts as made from it.
bool writeResult(const QString &path, const QByteArray &bytes, int offset_s)
{
    if (!writeBytes(path, bytes))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(offset_s),
                            QFileDevice::FileModificationTime);
}

NoiseMapPanel *mapPanel(const MainWindow &window)
{
    return named<NoiseMapPanel>(&window, "ZajterkepPanel");
}

bool waitSettled(const MainWindow &window)
{
    return QTest::qWaitFor([&] { return !window.inputPage()->checking(); }, 10000) &&
           QTest::qWaitFor([&] { return !mapPanel(window)->loading(); }, 10000);
}

QString levelUnder(const MainWindow &window, QPointF at_m)
{
    NoiseMapView *view = mapPanel(window)->view();
    const QPointF at = view->viewport().toScreen(at_m);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    return labelText(window, "lbTerkepKurzor");
}

QLabel *mapStatus(const MainWindow &window)
{
    return named<QLabel>(&window, "lbTerkepAllapot");
}

}  // namespace

class TestDraftMap : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        QVERIFY(linkChildren(m_bin.path()));
    }

    void cleanup() { clearScripts(); }

    void the_exact_map_by_default_the_draft_when_chosen_and_back()
    {
        QTemporaryDir folder;
        const QString stem = folder.filePath("a");
        // The draft 10 dB louder, so that the level under the pointer tells
        // which file is drawn.
        QVERIFY(writeResult(stem + ".dat", gridFile(50), 60));
        QVERIFY(writeResult(stem + ".mxc", extentsFile(50), 60));
        QVERIFY(writeResult(stem + "-vazlat.dat", gridFile(60), 60));
        QVERIFY(writeResult(stem + "-vazlat.mxc", extentsFile(60), 60));
        QVERIFY(writeResult(stem + ".vdat", "V1\t10 30\t4\t55.0\r\n", 60));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        window.resize(1200, 900);
        window.show();
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, stem + ".inp", site).isEmpty());
        QVERIFY(waitSettled(window));
        named<QTabWidget>(&window, "pcKimenet")->setCurrentWidget(named(&window, "tsTERKEP"));

        NoiseMapPanel *panel = mapPanel(window);
        auto *choice = named<QCheckBox>(&window, "cbVazlat");
        QCOMPARE(choice->text(), QStringLiteral("Vázlat (velora4-draft)"));
        QVERIFY(choice->isEnabled());
        QVERIFY(!choice->isChecked());
        QCOMPARE(panel->gridResults(), GridResults::exact);
        QCOMPARE(panel->shownSource().gridPath, stem + ".dat");
        QVERIFY(levelUnder(window, {10, 10}).endsWith(QStringLiteral("LAeq: 52,0 dB")));
        QVERIFY(!mapStatus(window)->isVisible());
        QVERIFY(!panel->view()->picture()->content().title.contains(QStringLiteral("VÁZLAT")));
        QCOMPARE(panel->view()->picture()->legendHeading(), QStringLiteral("LAeq [dB]"));
        QCOMPARE(panel->view()->picture()->content().receivers.size(), 1);
        QCOMPARE(panel->view()->picture()->content().receivers[0].level_db, std::optional<double>(55.0));

        choice->setChecked(true);
        QVERIFY(waitSettled(window));
        QCOMPARE(panel->gridResults(), GridResults::draft);
        QCOMPARE(panel->shownSource().gridPath, stem + "-vazlat.dat");
        QVERIFY(levelUnder(window, {10, 10}).endsWith(QStringLiteral("LAeq: 62,0 dB")));
        QVERIFY(mapStatus(window)->isVisible());
        QCOMPARE(mapStatus(window)->text(),
                 QStringLiteral("VÁZLAT – a térkép a(z) a-vazlat.dat közelítő eredményét mutatja, "
                                "nem a pontos számításét."));
        QVERIFY(panel->view()->picture()->content().title.contains(QStringLiteral("VÁZLAT")));
        QCOMPARE(panel->view()->picture()->legendHeading(), QStringLiteral("LAeq [dB] – VÁZLAT"));
        // The draft computes no observation point: the exact run's levels
        // are not drawn over it as if they were the draft's.
        QVERIFY(panel->view()->picture()->content().receivers.isEmpty());
        // Made after the input: the draft is of the input as it is now, and
        // the line above the map speaks of the draft.
        QVERIFY(labelText(window, "lbEredmenyTERKEP").startsWith(QStringLiteral("A vázlat")));
        QVERIFY(!named<QLabel>(&window, "lbEredmenyTERKEP")->property("warns").toBool());

        choice->setChecked(false);
        QVERIFY(waitSettled(window));
        QCOMPARE(panel->shownSource().gridPath, stem + ".dat");
        QVERIFY(levelUnder(window, {10, 10}).endsWith(QStringLiteral("LAeq: 52,0 dB")));
        QVERIFY(!mapStatus(window)->isVisible());
        QCOMPARE(panel->view()->picture()->legendHeading(), QStringLiteral("LAeq [dB]"));
        QCOMPARE(panel->view()->picture()->content().receivers.size(), 1);
        QVERIFY(labelText(window, "lbEredmenyTERKEP").startsWith(QStringLiteral("Az eredmények")));
    }

    // Contouring and converting the draft name every file after the draft,
    // and the exact run's files stay untouched; back on the exact map the
    // steps work on the exact run's names again.
    void the_draft_is_contoured_and_converted_under_its_own_names()
    {
        QTemporaryDir folder;
        const QString stem = folder.filePath("a");
        QVERIFY(writeResult(stem + ".dat", gridFile(50), 60));
        QVERIFY(writeResult(stem + ".mxc", extentsFile(50), 60));
        QVERIFY(writeResult(stem + "-vazlat.dat", gridFile(60), 60));
        QVERIFY(writeResult(stem + "-vazlat.mxc", extentsFile(60), 60));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, stem + ".inp", site).isEmpty());
        QVERIFY(waitSettled(window));
        named<QCheckBox>(&window, "cbVazlat")->setChecked(true);
        QVERIFY(waitSettled(window));
        QVERIFY(!button(window, "sbDXF")->isEnabled());

        const QString gnuplotArgs = folder.filePath("gnuplot-args");
        script("gnuplot", {"argsto:" + gnuplotArgs, "touch:" + stem + "-vazlat.ktr"});
        clickButton(&window, "sbKonturozas");
        QVERIFY(waitIdle(window));
        QCOMPARE(dialogs.kinds(), QStringList());
        QCOMPARE(QString::fromUtf8(fileBytes(gnuplotArgs)).trimmed(), stem + "-vazlat.plt");
        const QString plt = QString::fromUtf8(fileBytes(stem + "-vazlat.plt"));
        QVERIFY(plt.contains(QStringLiteral("'%1'").arg(stem + "-vazlat.ktr")));
        QVERIFY(plt.contains(QStringLiteral("'%1'").arg(stem + "-vazlat.dat")));
        QVERIFY(plt.contains(QStringLiteral("\"a-vazlat\"")));
        QVERIFY(!QFile::exists(stem + ".plt"));
        QVERIFY(!QFile::exists(stem + ".ktr"));
        QVERIFY(paneText(window, "OutMemoKONTUR").contains(stem + "-vazlat.ktr"));

        // The converter is given the draft's table; a failed conversion
        // takes away the draft's drawing, not the exact one's.
        QVERIFY(writeResult(stem + ".dxf", "exact drawing", 60));
        const QString isodxfArgs = folder.filePath("isodxf-args");
        script("isodxf", {"argsto:" + isodxfArgs, "touch:" + stem + "-vazlat.dxf", "exit:1"});
        QVERIFY(button(window, "sbDXF")->isEnabled());
        clickButton(&window, "sbDXF");
        QVERIFY(waitIdle(window));
        QCOMPARE(QString::fromUtf8(fileBytes(isodxfArgs)).split(QLatin1Char('\n')).value(1),
                 stem + "-vazlat.ktr");
        QVERIFY(!QFile::exists(stem + "-vazlat.dxf"));
        QCOMPARE(fileBytes(stem + ".dxf"), QByteArray("exact drawing"));

        // The exact map: the exact run's table is not there yet.
        named<QCheckBox>(&window, "cbVazlat")->setChecked(false);
        QVERIFY(waitSettled(window));
        QVERIFY(!button(window, "sbDXF")->isEnabled());
        script("gnuplot", {"touch:" + stem + ".ktr"});
        clickButton(&window, "sbKonturozas");
        QVERIFY(waitIdle(window));
        QVERIFY(QFile::exists(stem + ".plt"));
        QVERIFY(QString::fromUtf8(fileBytes(stem + ".plt")).contains(QStringLiteral("'%1'").arg(stem + ".dat")));
    }

    void without_a_draft_the_choice_says_how_to_make_one_and_an_old_draft_warns()
    {
        QTemporaryDir folder;
        const QString stem = folder.filePath("a");
        QVERIFY(writeResult(stem + ".dat", gridFile(50), 60));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, stem + ".inp", site).isEmpty());
        QVERIFY(waitSettled(window));
        auto *choice = named<QCheckBox>(&window, "cbVazlat");
        QVERIFY(!choice->isEnabled());
        QCOMPARE(choice->toolTip(),
                 QStringLiteral("Nincs vázlat. Készítse el a velora4-draft programmal: "
                                "velora4-draft a.inp"));

        // A draft written before the input was last changed, found when the
        // project is opened: old, as exact results of that age would be.
        QVERIFY(writeResult(stem + "-vazlat.dat", gridFile(60), -3600));
        QVERIFY(writeResult(stem + "-vazlat.mxc", extentsFile(60), -3600));
        QVERIFY(window.openProjectFile(stem + ".inp"));
        QVERIFY(waitSettled(window));
        QVERIFY(choice->isEnabled());
        choice->setChecked(true);
        QVERIFY(waitSettled(window));
        QCOMPARE(mapPanel(window)->shownSource().gridPath, stem + "-vazlat.dat");
        auto *notice = named<QLabel>(&window, "lbEredmenyTERKEP");
        QVERIFY(notice->property("warns").toBool());
        QVERIFY(notice->text().contains(QStringLiteral("velora4-draft")));

        // The draft taken away: the exact map again, and no choice.
        QVERIFY(QFile::remove(stem + "-vazlat.dat"));
        named<QSpinBox>(&window, "seLepkozdB")->setValue(5);
        QVERIFY(waitSettled(window));
        QVERIFY(!choice->isEnabled());
        QVERIFY(!choice->isChecked());
        QCOMPARE(mapPanel(window)->shownSource().gridPath, stem + ".dat");
        QVERIFY(labelText(window, "lbEredmenyTERKEP").startsWith(QStringLiteral("Az eredmények")));
    }
};

QTEST_MAIN(TestDraftMap)
#include "tst_draft_map.moc"
