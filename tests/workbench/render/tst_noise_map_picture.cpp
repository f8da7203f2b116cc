// The noise map picture: bands where the receptors are, nothing where they
// have no level, the site's layers on the same spot as the levels under
// them (also when the map is drawn into part of a page), and exports that
// leave no partial file.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

#include "core/band_colour.h"
#include "render/noise_map_picture.h"

namespace {

// Four columns and three rows of receptors 10 m apart, the engine's order
// (northern row first); the second receptor of the top row has none.
GridRaster smallGrid()
{
    GridRaster raster;
    raster.columns = 4;
    raster.rows = 3;
    raster.x0_m = 1000.0;
    raster.y0_m = 2020.0;
    raster.dx_m = 10.0;
    raster.dy_m = -10.0;
    raster.level_db = {62.0f, std::numeric_limits<float>::quiet_NaN(), 62.0f, 62.0f,
                       62.0f, 62.0f, 62.0f, 62.0f,
                       47.0f, 47.0f, 47.0f, 47.0f};
    return raster;
}

QColor colourOf(double level)
{
    const BandColour band = bandColour(level);
    return QColor(band.red, band.green, band.blue);
}

// A building of its own colour over the middle of the grid.
std::shared_ptr<SitePlan> planWithBuilding()
{
    auto plan = std::make_shared<SitePlan>();
    PlanElement building;
    building.kind = PlanKind::building;
    building.id = QStringLiteral("E1");
    building.points = {{1012, 2008}, {1018, 2008}, {1018, 2012}, {1012, 2012}};
    building.closed = true;
    building.value = 10;
    plan->elements.append(building);
    plan->bounds = QRectF(QPointF(1012, 2008), QPointF(1018, 2012));
    plan->minHeight_m = 10;
    plan->maxHeight_m = 10;
    return plan;
}

}  // namespace

class TestNoiseMapPicture : public QObject {
    Q_OBJECT

private slots:
    void bands_lie_under_their_receptors_and_the_site_on_top()
    {
        NoiseMapContent content;
        content.raster = smallGrid();
        content.plan = planWithBuilding();
        const NoiseMapPicture picture(std::move(content));
        MapLayers layers;
        layers.contours = false;

        PlanViewport view;
        view.size_px = QSizeF(400, 300);
        view.fit(picture.bounds_m(), 0.0);
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        // Drawn into part of a page, as the exported pages do.
        const QPointF offset(37, 23);
        {
            QImage page(400 + 37, 300 + 23, QImage::Format_ARGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.translate(offset);
            picture.paintMap(painter, view, layers);
            painter.end();
            image = page.copy(37, 23, 400, 300);
        }
        auto pixel = [&](QPointF point_m) {
            return image.pixelColor(view.toScreen(point_m).toPoint());
        };
        QCOMPARE(pixel({1000, 2000}), colourOf(47.0));
        QCOMPARE(pixel({1030, 2010}), colourOf(62.0));
        // A receptor without a level takes its neighbours' band, never the
        // palest one a 0 dB would give.
        QCOMPARE(pixel({1010, 2020}), colourOf(62.0));
        // The building where its coordinates say, not where the page starts.
        const QColor roof = pixel({1015, 2010});
        QVERIFY2(roof != colourOf(62.0) && roof != colourOf(47.0), qPrintable(roof.name()));
        QCOMPARE(pixel({1015, 2013.5}), colourOf(62.0));
    }

    void exports_write_whole_files_or_none()
    {
        NoiseMapContent content;
        content.raster = smallGrid();
        content.title = QStringLiteral("Zajtérkép: próba");
        const NoiseMapPicture picture(std::move(content));
        QTemporaryDir folder;

        const QString pdf = folder.filePath("terkep.pdf");
        QCOMPARE(saveMapPdf(pdf, QPageSize::A4, picture, MapLayers{}, MapFrame{{}, 500.0}),
                 QString());
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5).startsWith("%PDF"));

        const QString png = folder.filePath("terkep.png");
        QCOMPARE(saveMapPng(png, QSize(800, 600), 150.0, picture, MapLayers{}, MapFrame{}),
                 QString());
        const QImage read(png);
        QCOMPARE(read.size(), QSize(800, 600));
        // The resolution a 1:N scale refers to travels with the picture.
        QCOMPARE(read.dotsPerMeterX(), int(std::lround(150.0 / 0.0254)));

        // A folder that is not there: a reason, and no file left anywhere.
        const QString nowhere = folder.filePath("nincs/terkep.pdf");
        QVERIFY(!saveMapPdf(nowhere, QPageSize::A3, picture, MapLayers{}, MapFrame{}).isEmpty());
        QVERIFY(!saveMapPng(folder.filePath("nincs/terkep.png"), QSize(80, 60), 150.0, picture,
                            MapLayers{}, MapFrame{})
                     .isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList({"terkep.pdf", "terkep.png"}));
    }

    // What is shown goes on the page: a part of the map, at 1:N.
    void a_page_shows_the_chosen_part_at_the_chosen_scale()
    {
        NoiseMapContent content;
        content.raster = smallGrid();
        const NoiseMapPicture picture(std::move(content));
        MapLayers layers;
        layers.contours = false;
        const QRectF page(0, 0, 1000, 700);
        auto render = [&](const MapFrame &frame, double dotsPerMetre) {
            QImage image(page.size().toSize(), QImage::Format_ARGB32);
            QPainter painter(&image);
            paintMapPage(painter, page, picture, layers, frame, dotsPerMetre);
            painter.end();
            return image;
        };
        // Part of the southern row, fitted: the page's map shows 47 dB and
        // no 62 dB band anywhere.
        const QImage south = render(MapFrame{QRectF(1001, 1996, 12, 3), std::nullopt}, 1.0);
        bool loud = false;
        bool quiet = false;
        // The map's part of the page: the legend beside it shows every band.
        for (int y = 0; y < south.height(); y += 5) {
            for (int x = 0; x < south.width() * 3 / 4; x += 5) {
                loud = loud || south.pixelColor(x, y) == colourOf(62.0);
                quiet = quiet || south.pixelColor(x, y) == colourOf(47.0);
            }
        }
        QVERIFY(quiet && !loud);
        // 1:1000 at 10 000 dots a metre is 10 px a metre: the 40 m wide
        // grid is 400 px wide on the page.
        const QImage scaled = render(MapFrame{QRectF(1000, 1997, 40, 30), 1000.0}, 10000.0);
        int banded = 0;
        for (int y = 0; y < scaled.height(); ++y) {
            int row = 0;
            for (int x = 0; x < scaled.width() * 3 / 4; ++x)
                row += scaled.pixelColor(x, y) == colourOf(62.0) ? 1 : 0;
            banded = std::max(banded, row);
        }
        QVERIFY2(std::abs(banded - 400) <= 2, qPrintable(QString::number(banded)));
    }

    // A page too narrow for the map beside the legend has the map below it,
    // whole, and the legend on no part of it.
    void a_narrow_page_has_the_map_below_the_legend()
    {
        NoiseMapContent content;
        content.raster = smallGrid();
        const NoiseMapPicture picture(std::move(content));
        MapLayers layers;
        layers.contours = false;
        const QRectF page(0, 0, 260, 900);
        QImage image(page.size().toSize(), QImage::Format_ARGB32);
        QPainter painter(&image);
        paintMapPage(painter, page, picture, layers, MapFrame{}, 1.0);
        const QSizeF legend = picture.legendSize(painter);
        painter.end();
        // Every band colour of the map lies below the legend, 62 dB in two
        // rows of the grid's three.
        int loud = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colourOf(62.0) && y > legend.height() + 60)
                    ++loud;
        QVERIFY2(loud > 100 * 60, qPrintable(QString::number(loud)));

        const QRectF room(0, 0, 300, 800);
        const QSizeF map_m(40, 30);
        const struct {
            QRectF legend;
            QRectF expected;
        } cases[] = {
            {QRectF(0, 0, 100, 300), QRectF(100, 0, 200, 800)},    // beside: half the width left
            {QRectF(0, 0, 200, 300), QRectF(0, 300, 300, 500)},    // below: larger than beside
            {QRectF(200, 0, 100, 300), QRectF(0, 0, 200, 800)},    // a legend on the right
            {QRectF(0, 0, 300, 800), room},                        // no strip left
            {QRectF(), room},                                      // no legend
        };
        for (const auto &entry : cases)
            QCOMPARE(mapRoomBesideLegend(room, entry.legend, map_m, 8.0), entry.expected);
    }
};

QTEST_MAIN(TestNoiseMapPicture)
#include "tst_noise_map_picture.moc"
