// The site plan built from the engine's own reading of a small site, every
// kind of element at its file and line, and the view's mapping of metres to
// pixels.
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "core/cp1250.h"
#include "core/input_check.h"
#include "core/plan_viewport.h"
#include "core/site_plan.h"
#include "input/site_reading.hpp"

// Lets PlanKind be a column type in addColumn and be read back by QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(PlanKind)

namespace {

// Input files as the system writes them: Windows-1250, CR LF.
QByteArray inputBytes(const QStringList &lines) {
    // Every line, the last one included, ends in CR LF, and the text is encoded as Windows-1250 so
    // that accented names go through the same conversion as real input.
    return toCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Fails if the file cannot be opened or if fewer bytes are written than given.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One line of each kind; the comments give each its line number.
const QStringList siteMain = {
    QStringLiteral("# próba telep"),                                               // 1
    QStringLiteral("ZPRN Proba"),                                                  // 2
    QStringLiteral("ZFRT 1500"),                                                   // 3
    QStringLiteral("ZMBF mBf_domb 2,5 4 0 0 200 0 200 150 0 150"),                 // 4
    QStringLiteral("ZEPT CSARNOK1 12 4 100 100 140 100 140 130 100 130"),          // 5
    QStringLiteral("ZNOV Erdősáv 14 4 10 10 20 10 20 60 10 60"),                   // 6
    QStringLiteral("ZVIF Előtető 6 1 4 150 10 170 10 170 20 150 20"),              // 7
    QStringLiteral("ZFAL FAL1 30 80 60 80 3 0"),                                   // 8
    QStringLiteral("ZFAL FAL2 60 80 60 100 3 0 FAL1"),                             // 9
    QStringLiteral("ZFAL ZAJFAL 30 90 50 90 4 4"),                                 // 10
    QStringLiteral("ZVOF UT1 0 50 100 50 0,5 80,5 0 100"),                         // 11
    QStringLiteral("ZGFF ZAJFAL 25 UT1"),                                          // 12
    QStringLiteral("ZPOF VENT1 120 115 13 96"),                                    // 13
    QStringLiteral("ZPOF VENT2 50 140 1 94 60"),                                   // 14
    QStringLiteral("ZVFF Udvar 4 150 100 190 100 190 140 150 140 1 95 50 5"),      // 15
    QStringLiteral("ZFFF KAPU CSARNOK1 1 10 0 6 5 85 25 80"),                      // 16
    QStringLiteral("ZINC lakohazak.inp"),                                          // 17
    QStringLiteral("ZVIP VP1 60 20 4"),                                            // 18
    // 200 / 30 and 100 / 30 leave a remainder: 8 columns and 4 rows.
    QStringLiteral("ZREC 200 100 30 30 4 100 75"),                                 // 19
};
const QStringList siteInclude = {
    QStringLiteral("# lakóházak"),
    QStringLiteral("ZEPT LAKÓ1 7,5 4 300 300 312 300 312 312 300 312"),
};

// The temporary directory owns both input files and is removed, together with them, when the Site
// is destroyed.
struct Site {
    QTemporaryDir dir;
    QString mainPath;
    QString includePath;
    InputCheckResult result;
};

// Only the main file's bytes are handed to checkInput, so both files are written to disk first and
// the include is found there under the name ZINC gives. If either write fails, nullptr is
// returned.
std::unique_ptr<Site> readSite(const QStringList &main = siteMain) {
    auto site = std::make_unique<Site>();
    site->mainPath = site->dir.filePath(QStringLiteral("telep.inp"));
    site->includePath = site->dir.filePath(QStringLiteral("lakohazak.inp"));
    if (!writeFile(site->mainPath, inputBytes(main))
        || !writeFile(site->includePath, inputBytes(siteInclude))) {
        return nullptr;
    }
    // The path given to checkInput becomes the plan's file 0 and is used to find the include
    // beside it.
    site->result = checkInput(inputBytes(main), site->mainPath);
    return site;
}

// Returns the index of the first element with that id, or -1 when there is none; tests that index
// without checking for -1 rely on the id being present.
int indexOf(const SitePlan &plan, const QString &id) {
    for (qsizetype i = 0; i < plan.elements.size(); ++i) {
        if (plan.elements[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

// Compares each axis on its own, within an inclusive tolerance, so the allowed region is a square
// and not a circle.
bool near(QPointF a, QPointF b, double tolerance = 1e-6) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

}  // namespace

class TestSitePlan : public QObject {
    Q_OBJECT

private:
    // Built once in initTestCase and shared by every test; tests that need different input read a
    // Site of their own.
    std::unique_ptr<Site> m_site;
    // Valid only after initTestCase has verified that a plan exists.
    const SitePlan &plan() const { return *m_site->result.plan; }

private slots:
    // A failing check here stops the whole class, so the shared plan is known to be clean and
    // present for every later test.
    void initTestCase() {
        m_site = readSite();
        QVERIFY(m_site);
        QVERIFY2(m_site->result.clean, qPrintable(m_site->result.errorText()));
        QVERIFY(m_site->result.plan);
    }

    // The file column is 0 for the main file and 1 for the include; line numbers count from 1, as
    // the comments on siteMain show.
    void everyKindAtItsLine_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<PlanKind>("kind");
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("line");
        // Closed outlines carry one point per corner and walls and lines carry their two ends; a
        // point source or observation point has a single point.
        QTest::addColumn<int>("pointCount");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("summary");
        // Terrain levels keep their level, not a height (the engine reads
        // ZMBF's height field as the level).
        QTest::newRow("terrain") << "mBf_domb" << PlanKind::terrain << 0 << 4 << 4 << true << 2.5
                                 << QStringLiteral("mBf_domb – terepszint, szint 2,5 m");
        QTest::newRow("building") << "CSARNOK1" << PlanKind::building << 0 << 5 << 4 << true << 12.0
                                  << QStringLiteral("CSARNOK1 – épület, magasság 12,0 m");
        QTest::newRow("vegetation")
            << QStringLiteral("Erdősáv") << PlanKind::vegetation << 0 << 6 << 4 << true << 14.0
            << QStringLiteral("Erdősáv – növényzet, magasság 14,0 m");
        QTest::newRow("reflector")
            << QStringLiteral("Előtető") << PlanKind::reflector << 0 << 7 << 4 << true << 6.0
            << QStringLiteral("Előtető – vízszintes visszaverő felület, szint 6,0 m");
        // FAL1 also takes part in a wall system with FAL2, yet it is still drawn as a wall of two
        // points.
        QTest::newRow("wall") << "FAL1" << PlanKind::wall << 0 << 8 << 2 << false << 3.0
                              << QStringLiteral("FAL1 – fal, magasság 3,0 m");
        QTest::newRow("barrier") << "ZAJFAL" << PlanKind::wall << 0 << 10 << 2 << false << 4.0
                                 << QStringLiteral("ZAJFAL – zajárnyékoló fal, magasság 4,0 m");
        QTest::newRow("line source") << "UT1" << PlanKind::lineSource << 0 << 11 << 2 << false
                                     << 80.5 << QStringLiteral("UT1 – vonalforrás, 80,5 dB(A)/m");
        QTest::newRow("point source") << "VENT1" << PlanKind::pointSource << 0 << 13 << 1 << false
                                      << 96.0 << QStringLiteral("VENT1 – pontforrás, 96,0 dB(A)");
        // The level as entered, not as the operating ratio lowered it.
        QTest::newRow("point source, part time")
            << "VENT2" << PlanKind::pointSource << 0 << 14 << 1 << false << 94.0
            << QStringLiteral("VENT2 – pontforrás, 94,0 dB(A), üzemidő 60 %");
        QTest::newRow("area source")
            << "Udvar" << PlanKind::areaSource << 0 << 15 << 4 << true << 95.0
            << QStringLiteral("Udvar – területi forrás, 95,0 dB(A), üzemidő 50 %");
        // Six columns of patches along the side, each a point of the source.
        QTest::newRow("facade source")
            << "KAPU" << PlanKind::facadeSource << 0 << 16 << 6 << false << 85.0
            << QStringLiteral("KAPU – homlokzati forrás, 85,0 dB(A), üzemidő 80 %");
        QTest::newRow("included building")
            << QStringLiteral("LAKÓ1") << PlanKind::building << 1 << 2 << 4 << true << 7.5
            << QStringLiteral("LAKÓ1 – épület, magasság 7,5 m");
        QTest::newRow("observation point")
            << "VP1" << PlanKind::observationPoint << 0 << 18 << 1 << false << 4.0
            << QStringLiteral("VP1 – vizsgálati pont, magasság 4,0 m");
    }

    // Each row checks, in turn, the element's kind, where it was written, its shape, its value,
    // its summary text, and whether a lookup by line finds it.
    void everyKindAtItsLine() {
        QFETCH(QString, id);
        QFETCH(PlanKind, kind);
        QFETCH(int, file);
        QFETCH(int, line);
        QFETCH(int, pointCount);
        QFETCH(bool, closed);
        QFETCH(double, value);
        QFETCH(QString, summary);
        const int index = indexOf(plan(), id);
        QVERIFY2(index >= 0, qPrintable(id));
        const PlanElement &element = plan().elements[index];
        QCOMPARE(element.kind, kind);
        QCOMPARE(element.origin, (PlanOrigin{file, line}));
        QCOMPARE(element.points.size(), pointCount);
        QCOMPARE(element.closed, closed);
        // The value comes from a number written with a decimal comma, so it is compared within a
        // tolerance rather than exactly.
        QVERIFY2(std::abs(element.value - value) < 1e-9, qPrintable(QString::number(element.value)));
        QCOMPARE(planElementSummary(element), summary);
        QCOMPARE(elementsOnLine(plan(), file, line).contains(index), true);
    }

    void filesAndSiteWideValues() {
        // Files are listed in the order they were read, so PlanOrigin's file index 0 is the main
        // file and 1 is the include.
        QCOMPARE(plan().files, (QStringList{m_site->mainPath, m_site->includePath}));
        QCOMPARE(plan().calcRadius_m, 1500.0);
        // Terrain 2.5 m, buildings 12 and 7.5 m; walls and trees count not.
        QCOMPARE(plan().minHeight_m, 2.5);
        QCOMPARE(plan().maxHeight_m, 12.0);
        // From the terrain's and the line's west end to the included house.
        QCOMPARE(plan().bounds, QRectF(QPointF(0, 0), QPointF(312, 312)));
    }

    void outlinesKeepEachCornerOnce() {
        const PlanElement &building = plan().elements[indexOf(plan(), QStringLiteral("CSARNOK1"))];
        QCOMPARE(building.points, (QVector<QPointF>{{100, 100}, {140, 100}, {140, 130}, {100, 130}}));
        const PlanElement &wall = plan().elements[indexOf(plan(), QStringLiteral("FAL1"))];
        QCOMPARE(wall.points, (QVector<QPointF>{{30, 80}, {60, 80}}));
        QVERIFY(!wall.barrier);
        QVERIFY(plan().elements[indexOf(plan(), QStringLiteral("ZAJFAL"))].barrier);
    }

    // The engine joins FAL1 and FAL2 into a wall system of its own; the plan
    // draws the two walls and not the system beside them.
    void wallSystemsAreNotDrawn() {
        // Reads the same file directly with the engine, without the plan, to show that the
        // engine's model does contain a wall system.
        velora::SiteReadOptions options;
        options.report_missing_data = false;
        options.preparation = velora::SitePreparation::plan;
        const QByteArray bytes = inputBytes(siteMain);
        const velora::SiteReading reading = velora::read_site_file(
            QFile::encodeName(m_site->mainPath).toStdString(), options);
        QVERIFY(!reading.error);
        int systems = 0;
        for (const velora::Obstacle &obstacle : reading.model.obstacles) {
            if (obstacle.is_wall_system) ++systems;
        }
        QVERIFY(systems > 0);
        int walls = 0;
        for (const PlanElement &element : plan().elements) {
            if (element.kind == PlanKind::wall) ++walls;
        }
        QCOMPARE(walls, 3);
        QCOMPARE(elementsOnLine(plan(), 0, 8).size(), 1);
        QCOMPARE(elementsOnLine(plan(), 0, 9).size(), 1);
    }

    void gridCoversItsReceptors() {
        QVERIFY(plan().grid.has_value());
        const PlanGrid &grid = *plan().grid;
        // Centre (100, 75): west edge 100 - 200/2, top 75 + 100/2; 8 columns
        // and 4 rows of 30 m reach past the entered extent in x, short of it
        // in y.
        QCOMPARE(grid.extent, QRectF(QPointF(0, 35), QPointF(210, 125)));
        QCOMPARE(grid.dx_m, 30.0);
        QCOMPARE(grid.dy_m, 30.0);
        QCOMPARE(grid.height_m, 4.0);
        QCOMPARE(grid.origin, (PlanOrigin{0, 19}));
    }

    void noGridNoGridLayer() {
        QStringList main = siteMain;
        // This drops the ZREC line, the last one in siteMain, leaving a site without a receptor
        // grid.
        main.removeLast();
        const std::unique_ptr<Site> site = readSite(main);
        QVERIFY(site && site->result.plan);
        QVERIFY(!site->result.plan->grid.has_value());
    }

    // What preparation makes of a source sits under it: before every source
    // in drawing order, pointing at its parent, written on its line.
    void elementsMadeByPreparationUnderTheirParent_data() {
        QTest::addColumn<QString>("parentId");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pointsEach");
        // The line from (0, 50) to (100, 50) is 100 m long, so it makes 100 elements of 1 m, each
        // with two ends.
        QTest::newRow("line source: 1 m elements") << "UT1" << 11 << 100 << 2;
        // KAPU's six columns of five patches make 30 one-point elements.
        QTest::newRow("facade: 6 columns of 5 patches") << "KAPU" << 16 << 30 << 1;
        // A 40 m square in 5 m cells, one cell's centre on each step.
        QTest::newRow("area source: 5 m cells") << "Udvar" << 15 << 64 << 1;
    }

    void elementsMadeByPreparationUnderTheirParent() {
        QFETCH(QString, parentId);
        QFETCH(int, line);
        QFETCH(int, count);
        QFETCH(int, pointsEach);
        const int parent = indexOf(plan(), parentId);
        QVERIFY(parent >= 0);
        const QVector<int> onLine = elementsOnLine(plan(), 0, line);
        // The lookup by line returns the children first and the parent last, so count + 1 entries
        // are expected.
        QCOMPARE(onLine.size(), count + 1);
        QCOMPARE(onLine.back(), parent);
        // Every entry except the last is a child made by preparation, and each points back to its
        // parent's index.
        for (qsizetype i = 0; i + 1 < onLine.size(); ++i) {
            const PlanElement &element = plan().elements[onLine[i]];
            QCOMPARE(element.kind, PlanKind::sourceElement);
            QCOMPARE(element.parent, parent);
            QCOMPARE(element.origin, (PlanOrigin{0, line}));
            QCOMPARE(element.points.size(), pointsEach);
        }
        // The first child's index comes before that of VENT1, which was written on a later line,
        // so preparation's elements are drawn beneath the sources.
        QVERIFY(onLine.front() < indexOf(plan(), QStringLiteral("VENT1")));
    }

    void lineElementsCoverTheLine() {
        const QVector<int> onLine = elementsOnLine(plan(), 0, 11);
        const PlanElement &first = plan().elements[onLine.front()];
        // The last entry on the line is the parent itself, so the second to last is the final
        // element.
        const PlanElement &last = plan().elements[onLine[onLine.size() - 2]];
        QCOMPARE(first.points.front(), QPointF(0, 50));
        // The far end is built up from 1 m steps, so it is compared within a tolerance; the start
        // is exact.
        QVERIFY(near(last.points.back(), QPointF(100, 50)));
        // A child's summary names it by its parent's id followed by @e and its number, which
        // starts at 1.
        QCOMPARE(planElementSummary(first), QStringLiteral("UT1@e1 – forráselem, 80,5 dB(A)/m"));
    }

    // The engine stands a facade's patches 0.1 m out from the building's
    // side; the source is drawn where they are, not on the wall.
    void facadeSourceStandsWhereItsPatchesDo() {
        const PlanElement &facade = plan().elements[indexOf(plan(), QStringLiteral("KAPU"))];
        // CSARNOK1's south side lies at y 100, so 0.1 m out from it is 99.9. The patch centres run
        // from 110.5 to 115.5, one metre apart across six columns.
        QVERIFY(near(facade.points.front(), QPointF(110.5, 99.9)));
        QVERIFY(near(facade.points.back(), QPointF(115.5, 99.9)));
    }

    void elementAtPicksTheTopmost_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QString>("id");
        // The point lies inside both the terrain and the building, and the building, being drawn
        // above the terrain, is the one returned.
        QTest::newRow("inside a building, over the terrain") << QPointF(105, 125) << 1.0 << "CSARNOK1";
        // VENT1 stands at (120, 115). A click 0.4 m and 0.3 m away falls within the 1.0 tolerance
        // and picks the source over the roof beneath it.
        QTest::newRow("a point source on the roof") << QPointF(120.4, 115.3) << 1.0 << "VENT1";
        // Two metres from VENT1 is beyond the tolerance, so the building under the point answers
        // instead.
        QTest::newRow("beside the point source") << QPointF(122, 115) << 1.0 << "CSARNOK1";
        // Its elements lie under the source and never answer for it.
        QTest::newRow("on a line source's element") << QPointF(37.5, 50.2) << 0.5 << "UT1";
        QTest::newRow("near a wall") << QPointF(45, 80.4) << 0.5 << "FAL1";
        QTest::newRow("inside an area source") << QPointF(170, 120) << 0.5 << "Udvar";
        QTest::newRow("on a facade's patch") << QPointF(113.5, 99.9) << 0.5 << "KAPU";
        QTest::newRow("an observation point") << QPointF(60, 20.5) << 1.0 << "VP1";
        // With a tolerance of 0, a point strictly inside a closed outline is still found.
        QTest::newRow("on the included house") << QPointF(305, 305) << 0.0 << QStringLiteral("LAKÓ1");
        QTest::newRow("on the terrain only") << QPointF(5, 140) << 0.5 << "mBf_domb";
        // The point is inside the plan's bounds but outside every element, and a negative index
        // comes back, which the test turns into an empty id.
        QTest::newRow("outside everything") << QPointF(250, 250) << 2.0 << QString();
    }

    void elementAtPicksTheTopmost() {
        QFETCH(QPointF, point);
        QFETCH(double, tolerance);
        QFETCH(QString, id);
        const int index = elementAt(plan(), point, tolerance);
        // A negative index means nothing was hit.
        QCOMPARE(index < 0 ? QString() : plan().elements[index].id, id);
    }

    void kindNames() {
        QCOMPARE(planKindName(PlanKind::areaSource), QStringLiteral("területi forrás"));
        QCOMPARE(planKindName(PlanKind::sourceElement), QStringLiteral("forráselem"));
        QCOMPARE(planKindName(PlanKind::reflector), QStringLiteral("vízszintes visszaverő felület"));
    }

    void silentSourceSaysSo() {
        QStringList main = siteMain;
        main[13] = QStringLiteral("ZPOF VENT2 50 140 1 94 0");
        const std::unique_ptr<Site> site = readSite(main);
        QVERIFY(site && site->result.plan);
        const SitePlan &silent = *site->result.plan;
        QCOMPARE(planElementSummary(silent.elements[indexOf(silent, QStringLiteral("VENT2"))]),
                 QStringLiteral("VENT2 – pontforrás, nem üzemel"));
    }

    void emptySiteHasNoBounds() {
        // A site with only the ZPRN line yields no elements, and its bounds stay a null rectangle
        // rather than a zero-size one at the origin.
        const std::unique_ptr<Site> site = readSite({QStringLiteral("ZPRN Ures")});
        QVERIFY(site && site->result.plan);
        QVERIFY(site->result.plan->elements.isEmpty());
        QVERIFY(site->result.plan->bounds.isNull());
    }

    void viewportMapsNorthUp() {
        PlanViewport view{QPointF(545300, 262180), 0.5, QSizeF(800, 600)};
        // The view's centre maps to the middle of the 800 by 600 screen.
        QCOMPARE(view.toScreen(QPointF(545300, 262180)), QPointF(400, 300));
        // 100 m east and 100 m north: right and up by 50 pixels.
        QCOMPARE(view.toScreen(QPointF(545400, 262280)), QPointF(450, 250));
        // Points far from the centre, the origin among them, survive world to screen and back.
        for (const QPointF &point : {QPointF(545012.25, 262999.5), QPointF(0, 0)}) {
            QVERIFY(near(view.toWorld(view.toScreen(point)), point, 1e-6));
        }
        // The round trip also holds the other way, from a screen pixel through world coordinates
        // and back.
        QVERIFY(near(view.toScreen(view.toWorld(QPointF(17, 590))), QPointF(17, 590), 1e-6));
    }

    void zoomKeepsThePointUnderTheCursor_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("scale");
        // The factor multiplies the starting 0.5 pixels per metre: 2 gives 1.0 and 0.25 gives
        // 0.125.
        QTest::newRow("nearer") << 2.0 << 1.0;
        QTest::newRow("farther") << 0.25 << 0.125;
        // Extreme factors are clamped to the viewport's own limits instead of being applied as
        // given.
        QTest::newRow("held at the nearest") << 1e9 << PlanViewport::maxPixelsPerMetre;
        QTest::newRow("held at the farthest") << 1e-12 << PlanViewport::minPixelsPerMetre;
    }

    void zoomKeepsThePointUnderTheCursor() {
        QFETCH(double, factor);
        QFETCH(double, scale);
        PlanViewport view{QPointF(545300, 262180), 0.5, QSizeF(800, 600)};
        const QPointF cursor(123, 456);
        // This is the world point under the cursor before the zoom; after zooming, it must still
        // map to the same pixel.
        const QPointF under = view.toWorld(cursor);
        view.zoomAround(cursor, factor);
        QCOMPARE(view.pixelsPerMetre, scale);
        QVERIFY(near(view.toScreen(under), cursor, 1e-6));
    }

    void panMovesThePlanWithThePointer() {
        PlanViewport view{QPointF(1000, 2000), 2.0, QSizeF(800, 600)};
        const QPointF point(1010, 1990);
        const QPointF before = view.toScreen(point);
        // A pan is given in pixels, and every world point then appears shifted by exactly that
        // many pixels.
        view.panBy(QPointF(30, -12));
        QVERIFY(near(view.toScreen(point), before + QPointF(30, -12)));
    }

    void fitPutsTheBoundsInside_data() {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<double>("scale");
        // The height limits: 560 px for 500 m against 760 px for 1000 m.
        QTest::newRow("wide") << QRectF(545000, 262000, 1000, 500) << 0.76;
        // Height 2800 m into 560 px allows 0.2 pixels per metre, and width 100 m into 760 px would
        // allow 7.6, so the smaller value wins.
        QTest::newRow("tall") << QRectF(0, 0, 100, 2800) << 0.2;
        // A wall due east-west: only its length sets the scale.
        QTest::newRow("a line along x") << QRectF(0, 0, 380, 0) << 2.0;
        // A rectangle of zero size sets no limit at all, so the starting 3.0 is kept.
        QTest::newRow("a lone point keeps the scale") << QRectF(50, 60, 0, 0) << 3.0;
    }

    void fitPutsTheBoundsInside() {
        QFETCH(QRectF, bounds);
        QFETCH(double, scale);
        PlanViewport view{QPointF(0, 0), 3.0, QSizeF(800, 600)};
        // A margin of 20 px on each side leaves the 760 by 560 inner area checked below.
        view.fit(bounds, 20);
        QVERIFY2(std::abs(view.pixelsPerMetre - scale) < 1e-12, qPrintable(QString::number(view.pixelsPerMetre)));
        // Fitting also centres the bounds on the middle of the screen.
        QVERIFY(near(view.toScreen(bounds.center()), QPointF(400, 300)));
        const QRectF inner(20, 20, 760, 560);
        for (const QPointF &corner : {bounds.topLeft(), bounds.bottomRight()}) {
            const QPointF screen = view.toScreen(corner);
            QVERIFY2(screen.x() >= inner.left() - 1e-6 && screen.x() <= inner.right() + 1e-6
                         && screen.y() >= inner.top() - 1e-6 && screen.y() <= inner.bottom() + 1e-6,
                     qPrintable(QStringLiteral("%1 %2").arg(screen.x()).arg(screen.y())));
        }
    }

    void scaleBar_data() {
        QTest::addColumn<double>("pixelsPerMetre");
        QTest::addColumn<double>("maxPx");
        QTest::addColumn<double>("length");
        // The bar is the longest 1, 2 or 5 times a power of ten metres that fits in maxPx: 100 px
        // at 1 px/m allows exactly 100 m.
        QTest::newRow("exactly a power of ten") << 1.0 << 100.0 << 100.0;
        QTest::newRow("just short of it") << 1.0 << 99.0 << 50.0;
        // At 0.5 px/m, 150 px covers 300 m, so the bar is 200 m. At 2 px/m, the same room covers
        // 75 m, so the bar is 50 m.
        QTest::newRow("two") << 0.5 << 150.0 << 200.0;
        QTest::newRow("five") << 2.0 << 150.0 << 50.0;
        QTest::newRow("whole town") << 0.001 << 120.0 << 100000.0;
        QTest::newRow("one metre") << 10.0 << 15.0 << 1.0;
        // At 100 px/m, 45 px covers 0.45 m, so the steps go below a metre, down to 0.2.
        QTest::newRow("below a metre") << 100.0 << 45.0 << 0.2;
        QTest::newRow("a tenth of a px per m") << 0.1 << 100.0 << 1000.0;
        // A scale of zero or no room at all gives a bar of 0 rather than a division by zero.
        QTest::newRow("no scale") << 0.0 << 100.0 << 0.0;
        QTest::newRow("no room") << 1.0 << 0.0 << 0.0;
    }

    void scaleBar() {
        QFETCH(double, pixelsPerMetre);
        QFETCH(double, maxPx);
        QFETCH(double, length);
        const double bar = scaleBarLength_m(pixelsPerMetre, maxPx);
        // The tolerance grows with the length, so a 100 km bar is not held to an absolute 1e-9.
        QVERIFY2(std::abs(bar - length) <= 1e-9 * std::max(1.0, length), qPrintable(QString::number(bar)));
    }
};

QTEST_GUILESS_MAIN(TestSitePlan)
#include "tst_site_plan.moc"
