// The noise map tab: there when the project has grid results, the site of
// the input they were made from under the bands, contours at the boxes'
// levels, the level under the pointer, layer switches, an export that never
// overwrites the results or the input, and a map that cannot be read saying
// why.
#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/contour_lines.h"
#include "ui/input_page.h"
#include "ui/map_export_dialog.h"
#include "ui/noise_map_panel.h"
#include "ui/noise_map_view.h"
#include "ui/run_fixture.h"
#include "ui/scripted_dialogs.h"

using namespace runs;

namespace {

// A source, an observation point, a building over the middle of the grid.
const QStringList site{QStringLiteral("ZPOF P1 0 0 1 80"), QStringLiteral("ZVIP V1 10 30 4"),
                       QStringLiteral("ZEPT E1 10 4 20 20 30 20 30 30 20 30"),
                       QStringLiteral("ZREC 40 40 10 10 4")};

// Five by five receptors 10 m apart from (0, 0), the northern row first as
// the engine writes it; the level grows by 2 dB a column, from 50 dB.
QByteArray gridFile()
{
    QByteArray bytes;
    for (int y = 40; y >= 0; y -= 10) {
        for (int x = 0; x <= 40; x += 10)
            bytes += QByteArray::number(x) + ".00\t" + QByteArray::number(y) + ".00\t000" +
                     QByteArray::number(50 + x / 5) + ".000\r\n";
        bytes += "\r\n";
    }
    return bytes;
}

// The grid's .mxc: the maximum, then x_min, x_max, y_min, y_max.
QByteArray extentsFile() { return "58.000\r\n0.000\r\n40.000\r\n0.000\r\n40.000\r\n"; }

bool setModified(const QString &path, const QDateTime &at)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(at, QFileDevice::FileModificationTime);
}

bool waitChecked(const MainWindow &window)
{
    return QTest::qWaitFor([&] { return !window.inputPage()->checking(); }, 10000);
}

bool isTabShown(const MainWindow &window, const char *tab)
{
    auto *tabs = named<QTabWidget>(&window, "pcKimenet");
    return tabs->isTabVisible(tabs->indexOf(named(&window, tab)));
}

NoiseMapPanel *mapPanel(const MainWindow &window)
{
    return named<NoiseMapPanel>(&window, "ZajterkepPanel");
}

bool waitLoaded(const MainWindow &window)
{
    return QTest::qWaitFor([&] { return !mapPanel(window)->loading(); }, 10000);
}

bool planHas(const NoiseMapPicture *picture, const QString &id)
{
    if (!picture || !picture->content().plan)
        return false;
    for (const PlanElement &element : picture->content().plan->elements)
        if (element.id == id)
            return true;
    return false;
}

// The pointer over the EOV point `at_m`, as the mouse would put it.
QString levelUnder(const MainWindow &window, QPointF at_m)
{
    NoiseMapView *view = mapPanel(window)->view();
    const QPointF at = view->viewport().toScreen(at_m);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    return labelText(window, "lbTerkepKurzor");
}

}  // namespace

class TestNoiseMapTab : public QObject {
    Q_OBJECT

    QTemporaryDir m_bin;
    QTemporaryDir m_data;

private slots:
    void initTestCase()
    {
        QVERIFY(m_bin.isValid() && m_data.isValid());
        QVERIFY(linkChildren(m_bin.path()));
        QVERIFY(writeBytes(m_data.filePath("grid.dat"), gridFile()));
        QVERIFY(writeBytes(m_data.filePath("grid.mxc"), extentsFile()));
    }

    void cleanup() { clearScripts(); }

    void the_map_shows_the_run_under_its_own_site_and_follows_the_boxes()
    {
        QTemporaryDir folder;
        const QString stem = folder.filePath("a");
        script("velora4", {"copy:" + m_data.filePath("grid.dat") + "|" + stem + ".dat",
                           "copy:" + m_data.filePath("grid.mxc") + "|" + stem + ".mxc"});
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        window.resize(1200, 900);
        window.show();
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, stem + ".inp", site).isEmpty());
        QVERIFY(waitChecked(window));
        QVERIFY(!isTabShown(window, "tsTERKEP"));

        clickButton(&window, "sbFuttat");
        QVERIFY(waitIdle(window));
        QVERIFY(isTabShown(window, "tsTERKEP"));
        QVERIFY(waitLoaded(window));
        NoiseMapPanel *panel = mapPanel(window);
        QVERIFY2(panel->loadError().isEmpty(), qPrintable(panel->loadError()));
        const NoiseMapPicture *picture = panel->view()->picture();
        QVERIFY(planHas(picture, "E1") && planHas(picture, "V1"));
        QCOMPARE(picture->content().contourLevels, contourLevels(30, 1, 90));
        QCOMPARE(picture->content().receivers.size(), 0);  // no point run yet
        // Fitted beside the legend's sheet: no band of the map hides under it.
        NoiseMapView *view = panel->view();
        QVERIFY(!view->legendSheet_px().isEmpty());
        QVERIFY(view->viewport().toScreen(picture->bounds_m().topLeft()).x() >=
                view->legendSheet_px().right());

        // The boxes of the contouring redraw the lines at once.
        named<QSpinBox>(&window, "seLepkozdB")->setValue(5);
        QVERIFY(waitLoaded(window));
        QCOMPARE(panel->view()->picture()->content().contourLevels, contourLevels(30, 5, 90));

        // An edit after the run: the map keeps the site it was made from,
        // and says the results are of an earlier input.
        typeAtEnd(window, QStringLiteral("\nZVIP V2 30 10 4"));
        QVERIFY(waitChecked(window));
        QVERIFY(waitLoaded(window));
        QVERIFY(planHas(panel->view()->picture(), "V1"));
        QVERIFY(!planHas(panel->view()->picture(), "V2"));
        QVERIFY(named<QLabel>(&window, "lbEredmenyTERKEP")->property("warns").toBool());

        // The level under the pointer: at a receptor, between receptors,
        // none inside the building.
        auto *tabs = named<QTabWidget>(&window, "pcKimenet");
        tabs->setCurrentWidget(named(&window, "tsTERKEP"));
        QVERIFY(levelUnder(window, {10, 10}).endsWith(QStringLiteral("LAeq: 52,0 dB")));
        QVERIFY(levelUnder(window, {5, 35}).endsWith(QStringLiteral("LAeq: 51,0 dB")));
        QVERIFY(levelUnder(window, {25, 25}).endsWith(QStringLiteral("épületen belül")));

        // Layers switch one by one.
        auto *layers = named<QToolButton>(&window, "sbTerkepRetegek");
        layers->menu()->findChild<QAction *>(QStringLiteral("actRetegSavok"))->trigger();
        QVERIFY(!panel->view()->layers().bands);
        QVERIFY(panel->view()->layers().contours);
        layers->menu()->findChild<QAction *>(QStringLiteral("actRetegEpuletek"))->trigger();
        QVERIFY(!panel->view()->layers().plan.buildings);

        // Another project takes the map away.
        QVERIFY(!openProject(window, folder.filePath("b.inp"), site).isEmpty());
        QVERIFY(!isTabShown(window, "tsTERKEP"));
        QVERIFY(!panel->view()->picture());
    }

    void an_export_writes_what_is_shown_and_never_over_the_results()
    {
        QTemporaryDir folder;
        const QString stem = folder.filePath("a");
        QVERIFY(QFile::copy(m_data.filePath("grid.dat"), stem + ".dat"));
        QVERIFY(QFile::copy(m_data.filePath("grid.mxc"), stem + ".mxc"));
        // Written after the input that is about to be saved.
        QVERIFY(setModified(stem + ".dat", QDateTime::currentDateTime().addSecs(60)));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, stem + ".inp", site).isEmpty());
        QVERIFY(waitChecked(window));
        QVERIFY(waitLoaded(window));
        NoiseMapPanel *panel = mapPanel(window);
        QVERIFY(panel->view()->picture());
        // Results found with their input unchanged since: the site is drawn.
        QVERIFY(planHas(panel->view()->picture(), "E1"));

        MapExportRequest png;
        png.path = folder.filePath("terkep.png");
        png.size_px = QSize(900, 600);
        png.title = QStringLiteral("Próba térkép");
        QCOMPARE(panel->exportMap(png), QString());
        QCOMPARE(QImage(png.path).size(), QSize(900, 600));
        // Again: asked first, and a "no" leaves the picture as it was.
        const QByteArray before = fileBytes(png.path);
        png.size_px = QSize(400, 300);
        QVERIFY(!panel->exportMap(png).isEmpty());
        QCOMPARE(dialogs.kinds(), QStringList{"askYesNo"});
        QCOMPARE(fileBytes(png.path), before);

        MapExportRequest pdf;
        pdf.pdf = true;
        pdf.visiblePartOnly = false;
        pdf.scaleDenominator = 500;
        pdf.path = folder.filePath("terkep.pdf");
        QCOMPARE(panel->exportMap(pdf), QString());
        QVERIFY(fileBytes(pdf.path).startsWith("%PDF"));

        // The results and the input are never a picture's place.
        for (const QString &kept : {stem + ".dat", stem + ".inp"}) {
            const QByteArray bytes = fileBytes(kept);
            pdf.path = kept;
            QVERIFY(!panel->exportMap(pdf).isEmpty());
            QCOMPARE(dialogs.kinds().last(), QStringLiteral("error"));
            QCOMPARE(fileBytes(kept), bytes);
        }
    }

    void a_map_that_cannot_be_read_or_placed_says_why()
    {
        QTemporaryDir folder;
        const QString stem = folder.filePath("a");
        // Cut in the middle of a row, as a stopped run leaves it.
        QVERIFY(writeBytes(stem + ".dat", gridFile().left(60)));
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        searchOnly(window, {m_bin.path()});
        QVERIFY(!openProject(window, stem + ".inp", site).isEmpty());
        QVERIFY(waitLoaded(window));
        QVERIFY(isTabShown(window, "tsTERKEP"));
        QVERIFY(!mapPanel(window)->view()->picture());
        QVERIFY(labelText(window, "lbTerkepAllapot").contains(QStringLiteral("a.dat")));
        QVERIFY(!button(window, "sbTerkepExport")->isEnabled());

        // Whole results, but the input changed after they were written:
        // what they were made from is unknown, so no site stands in for it.
        QVERIFY(QFile::remove(stem + ".dat"));
        QVERIFY(QFile::copy(m_data.filePath("grid.dat"), stem + ".dat"));
        QVERIFY(QFile::copy(m_data.filePath("grid.mxc"), stem + ".mxc"));
        QVERIFY(setModified(stem + ".dat", QDateTime::currentDateTime().addSecs(-3600)));
        QVERIFY(!openProject(window, stem + ".inp", site).isEmpty());
        QVERIFY(waitChecked(window));
        QVERIFY(waitLoaded(window));
        QVERIFY(mapPanel(window)->view()->picture());
        QVERIFY(!mapPanel(window)->view()->picture()->content().plan);
        QVERIFY(labelText(window, "lbTerkepAllapot").contains(QStringLiteral("nem láthatók")));
        QVERIFY(button(window, "sbTerkepExport")->isEnabled());
    }

    // The dialog's fields make the request; the file's name follows the
    // format.
    void the_export_dialog_makes_the_request()
    {
        MapExportRequest offered;
        offered.path = QStringLiteral("/tmp/a-zajterkep.png");
        offered.title = QStringLiteral("Zajtérkép: a");
        MapExportDialog dialog(offered);
        named<QComboBox>(&dialog, "cbTerkepFormatum")->setCurrentIndex(1);
        named<QComboBox>(&dialog, "cbPapirmeret")->setCurrentIndex(1);
        named<QComboBox>(&dialog, "cbTerkepTerulet")->setCurrentIndex(1);
        named<QCheckBox>(&dialog, "cbMeretaranyos")->setChecked(true);
        named<QSpinBox>(&dialog, "seMeretarany")->setValue(2000);
        const MapExportRequest wanted = dialog.request();
        QCOMPARE(wanted.path, QStringLiteral("/tmp/a-zajterkep.pdf"));
        QVERIFY(wanted.pdf);
        QCOMPARE(wanted.paper, QPageSize::A3);
        QVERIFY(!wanted.visiblePartOnly);
        QCOMPARE(wanted.scaleDenominator, std::optional<int>(2000));
        QCOMPARE(wanted.title, offered.title);
        named<QCheckBox>(&dialog, "cbMeretaranyos")->setChecked(false);
        QVERIFY(!dialog.request().scaleDenominator);
    }

    // A view too narrow for the map beside the legend's sheet lays the map
    // below it: the legend never covers the map's edge, however narrow.
    void the_legend_never_covers_the_fitted_map()
    {
        NoiseMapContent content;
        content.raster.columns = 4;
        content.raster.rows = 3;
        content.raster.x0_m = 1000.0;
        content.raster.y0_m = 2020.0;
        content.raster.dx_m = 10.0;
        content.raster.dy_m = -10.0;
        content.raster.level_db = QVector<float>(12, 55.0f);
        NoiseMapView view;
        // A large font, as on a screen of many dots: a wide legend.
        QFont large = view.font();
        large.setPixelSize(22);
        view.setFont(large);
        view.setPicture(std::make_shared<const NoiseMapPicture>(std::move(content)));
        for (const QSize size : {QSize(900, 600), QSize(320, 700), QSize(280, 420), QSize(200, 600), QSize(900, 200)}) {
            view.resize(size);
            view.fitToMap();
            const PlanViewport &shown = view.viewport();
            const QRectF bounds_m = view.picture()->bounds_m();
            const QRectF map_px =
                QRectF(shown.toScreen(bounds_m.topLeft()), shown.toScreen(bounds_m.bottomRight())).normalized();
            const QRectF legend_px = view.legendSheet_px();
            QVERIFY(!legend_px.isEmpty());
            QVERIFY2(!map_px.intersects(legend_px),
                     qPrintable(QStringLiteral("%1x%2: map %3,%4 %5x%6, legend %7x%8")
                                    .arg(size.width()).arg(size.height())
                                    .arg(map_px.x()).arg(map_px.y()).arg(map_px.width()).arg(map_px.height())
                                    .arg(legend_px.right()).arg(legend_px.bottom())));
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-0.5, -0.5, 0.5, 0.5).contains(map_px),
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        }
    }
};

QTEST_MAIN(TestNoiseMapTab)
#include "tst_noise_map_tab.moc"
