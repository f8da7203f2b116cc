// The noise map's data: the grid run's raster read from the engine's own
// .dat, the level under the cursor, the observation points' levels, the
// contour levels and lines, and the class colours.
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

#include "core/band_colour.h"
#include "core/contour_lines.h"
#include "core/cp1250.h"
#include "core/grid_raster.h"
#include "core/map_level.h"
#include "core/observation_levels.h"
#include "core/site_plan.h"

namespace {

// Checks the noise map's data readers and calculators against small synthetic grids and, when the
// engine is part of the build, against the engine's own output. The helpers write a .dat in the
// engine's layout into a temporary folder and read it back with readGridRaster, so every raster
// test also exercises the reader. The fixtures share one origin and step, and at() turns
// fractional receptor indices into map coordinates for levelAt and contourLines. A NaN level
// stands for a covered receptor: datBytes writes it as zero, and the reader is expected to give
// NaN back.
constexpr float none = std::numeric_limits<float>::quiet_NaN();

// True only when the file opened and every byte was written, so a short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unopenable file gives an empty array rather than an error, so callers must check the content
// themselves.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A .dat as the engine writes it: the northern row first, west to east,
// coordinates with two decimals, the level (0 for none) in nine characters
// padded with zeros, CR LF, each row closed by an empty line.
QByteArray datBytes(double west_m, double north_m, double dx, double dy, int columns,
                    const QVector<float> &levels) {
    QByteArray bytes;
    // Integer division drops a trailing partial row; for example, 12 levels in 4 columns give 3
    // rows.
    const int rows = static_cast<int>(levels.size()) / columns;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float level = levels[r * columns + c];
            // For planeLevels at column 3, row 0, this writes "1030.00\t2000.00\t00056.000\r\n", a
            // 27-byte line; the refusal tests count bytes from this layout.
            bytes += QString::asprintf("%.2f\t%.2f\t%09.3f\r\n", west_m + c * dx, north_m - r * dy,
                                       std::isnan(level) ? 0.0 : double(level))
                         .toLatin1();
        }
        // The blank line closing each row is what the reader checks to detect truncated files.
        bytes += "\r\n";
    }
    return bytes;
}

// 50 + 2 dB per column eastwards - 1 dB per row southwards, on a 10 m grid
// of 4 columns and 3 rows from (1000, 2000); the receptor (2, 1) covered.
const double west_m = 1000.0, north_m = 2000.0, step = 10.0;
// Without cover the rows read 50 52 54 56, 49 51 53 55 and 48 50 52 54, from north to south.
QVector<float> planeLevels(bool covered) {
    QVector<float> levels;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) levels << float(50 + 2 * c - r);
    // Index 1 * 4 + 2 = 6 is column 2 of row 1, whose level of 53 becomes NaN.
    if (covered) levels[1 * 4 + 2] = none;
    return levels;
}

// Each call overwrites the same fixture.dat, so a test can reuse its folder for a changed grid. If
// the write fails, a default raster is returned and the test's checks on columns and rows catch
// it.
GridRaster readFixture(const QTemporaryDir &folder, const QVector<float> &levels, int columns) {
    const QString path = folder.filePath(QStringLiteral("fixture.dat"));
    if (!writeFile(path, datBytes(west_m, north_m, step, step, columns, levels))) return {};
    return readGridRaster(path).raster;
}

// The point at fractional receptor indices of the fixture.
QPointF at(double column, double row) { return {west_m + column * step, north_m - row * step}; }

// Closed, so the ring's last point joins its first, which levelAt needs to treat it as an area.
PlanElement building(const QVector<QPointF> &ring) {
    PlanElement element;
    element.kind = PlanKind::building;
    element.points = ring;
    element.closed = true;
    return element;
}

// One position only; readObservationLevels pairs these with file lines by their id.
PlanElement observationPoint(const QString &id, QPointF position) {
    PlanElement element;
    element.kind = PlanKind::observationPoint;
    element.id = id;
    element.points = {position};
    return element;
}

}  // namespace

// Needed so the data tables can carry std::optional<double> columns; without it, QFETCH cannot
// store them.
Q_DECLARE_METATYPE(std::optional<double>)

class TestNoiseMapData : public QObject {
    Q_OBJECT

private slots:
    // Rows run southwards, so dy is negative. The extent reaches half a step beyond the outer
    // receptors: 1000 - 5 to 1030 + 5 and 1980 - 5 to 2000 + 5.
    void raster_layout_and_levels_come_from_the_file()
    {
        QTemporaryDir folder;
        const GridRaster raster = readFixture(folder, planeLevels(true), 4);
        QCOMPARE(raster.columns, 4);
        QCOMPARE(raster.rows, 3);
        QCOMPARE(raster.x0_m, 1000.0);
        QCOMPARE(raster.y0_m, 2000.0);
        QCOMPARE(raster.dx_m, 10.0);
        QCOMPARE(raster.dy_m, -10.0);
        QCOMPARE(raster.extent(), QRectF(QPointF(995.0, 1975.0), QPointF(1035.0, 2005.0)));
        // Column 3 of row 0 is 50 + 6 = 56, and column 0 of row 2 is 50 - 2 = 48.
        QCOMPARE(raster.at(3, 0), 56.0f);
        QCOMPARE(raster.at(0, 2), 48.0f);
        QVERIFY(std::isnan(raster.at(2, 1)));   // written as 00000.000
        // Column 4 is past the last column, 3, and reads as NaN rather than failing.
        QVERIFY(std::isnan(raster.at(4, 0)));   // outside
        QCOMPARE(raster.position(3, 2), QPointF(1030.0, 1980.0));
    }

    void level_under_the_cursor_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<bool>("withBuilding");
        QTest::addColumn<std::optional<double>>("expected");
        using L = std::optional<double>;
        // Receptor (1, 1) is 50 + 2 - 1 = 51.
        QTest::newRow("on a receptor") << at(1, 1) << false << false << L(51.0);
        // Bilinear on a plane is the plane itself.
        QTest::newRow("between four receptors") << at(0.5, 0.5) << false << false << L(50.5);
        // Between 52 at column 2 and 54 at column 3 of row 2, a quarter of the way gives 52.5.
        QTest::newRow("between two receptors") << at(2.25, 2) << false << false << L(52.5);
        // The level is held at the edge receptor's 49 rather than extrapolated; the plane would
        // give 48.2 here.
        QTest::newRow("beyond the western receptors, in their cells")
            << at(-0.4, 1) << false << false << L(49.0);
        // Also clamped to the corner receptor's 54; the plane itself would reach 54.45.
        QTest::newRow("beyond the south-eastern corner receptor")
            << at(3.45, 2.45) << false << false << L(54.0);
        // More than half a step beyond the outer receptors, so outside the extent and without a
        // level.
        QTest::newRow("outside, west") << at(-0.6, 1) << false << false << L();
        QTest::newRow("outside, north") << at(1, -0.51) << false << false << L();
        // Only the three receptors with a level, in their bilinear shares:
        // (52 + 54 + 51) / 3.
        QTest::newRow("beside a covered receptor") << at(1.5, 0.5) << true << false << L(157.0 / 3.0);
        // Weights 3/16 (52) 9/16 (54) 1/16 (51), the covered one's 3/16 left out.
        QTest::newRow("near a covered receptor") << at(1.75, 0.25) << true << false
                                                 << L((3 * 52.0 + 9 * 54.0 + 1 * 51.0) / 13.0);
        // A covered receptor gives no level at its own position, even though its neighbours have
        // levels.
        QTest::newRow("on a covered receptor") << at(2, 1) << true << false << L();
        // The building spans receptor indices 1.2 to 1.8 in both directions, so (1.5, 1.5) lies
        // inside it.
        QTest::newRow("inside a building") << at(1.5, 1.5) << false << true << L();
        // Outside the ring, the plane gives 50 + 1 - 1.5 = 49.5.
        QTest::newRow("beside the building") << at(0.5, 1.5) << false << true << L(49.5);
    }

    void level_under_the_cursor()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, covered);
        QFETCH(bool, withBuilding);
        QFETCH(std::optional<double>, expected);
        QTemporaryDir folder;
        const GridRaster raster = readFixture(folder, planeLevels(covered), 4);
        QCOMPARE(raster.columns, 4);
        SitePlan plan;
        // The building is always built but only passed when withBuilding is set; otherwise levelAt
        // gets no plan.
        plan.elements << building({at(1.2, 1.2), at(1.8, 1.2), at(1.8, 1.8), at(1.2, 1.8)});
        const std::optional<double> level = levelAt(raster, withBuilding ? &plan : nullptr, point);
        QCOMPARE(level.has_value(), expected.has_value());
        // A tolerance absorbs the bilinear arithmetic; on failure the message prints the level
        // actually returned.
        if (expected) QVERIFY2(std::abs(*level - *expected) < 1e-9, qPrintable(QString::number(*level, 'f', 6)));
    }

    // Each band is chosen by its lower bound: rows probe just below and at the bounds 35, 40 and
    // 85. Values far outside, -5 and 130, take the first and last colours.
    void bands_are_coloured_by_their_lower_level_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("-5") << -5.0 << 0xd6 << 0xef << 0xc2;
        QTest::newRow("34.9") << 34.9 << 0xd6 << 0xef << 0xc2;
        QTest::newRow("35") << 35.0 << 0x8f << 0xd1 << 0x6f;
        QTest::newRow("39.999") << 39.999 << 0x8f << 0xd1 << 0x6f;
        QTest::newRow("40") << 40.0 << 0x2e << 0x8b << 0x3e;
        QTest::newRow("64.999") << 64.999 << 0xe0 << 0x30 << 0x1e;
        QTest::newRow("84.999") << 84.999 << 0x14 << 0x2a << 0x6b;
        QTest::newRow("85") << 85.0 << 0x0a << 0x0f << 0x30;
        QTest::newRow("130") << 130.0 << 0x0a << 0x0f << 0x30;
    }

    void bands_are_coloured_by_their_lower_level()
    {
        QFETCH(double, level);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QCOMPARE(bandColour(level), (BandColour{red, green, blue}));
    }

    void contour_levels_as_gnuplot_counts_them_data()
    {
        // Read off gnuplot 5.4's "set table" output for the same commands.
        QTest::addColumn<QVector<int>>("command");
        QTest::addColumn<QVector<double>>("levels");
        // The command fields are start, step and end, as contourLevels takes them.
        QTest::newRow("40, 5, 80") << QVector<int>{40, 5, 80}
                                   << QVector<double>{40, 45, 50, 55, 60, 65, 70, 75, 80};
        // From 40 by 7 the next level would be 82, past 80, so 75 is the last.
        QTest::newRow("step short of the top") << QVector<int>{40, 7, 80}
                                               << QVector<double>{40, 47, 54, 61, 68, 75};
        // 80 exceeds the top of 79 and is left out.
        QTest::newRow("40, 5, 79") << QVector<int>{40, 5, 79}
                                   << QVector<double>{40, 45, 50, 55, 60, 65, 70, 75};
        QTest::newRow("one level") << QVector<int>{40, 5, 40} << QVector<double>{40};
        // With a positive step and a top below the start, there are no levels.
        QTest::newRow("top below the bottom") << QVector<int>{45, 5, 40} << QVector<double>{};
        // A negative step counts down from 80 to 60, yet the levels come out ascending.
        QTest::newRow("downwards") << QVector<int>{80, -5, 60} << QVector<double>{60, 65, 70, 75, 80};
        // A zero step gives an empty list instead of looping forever.
        QTest::newRow("zero step") << QVector<int>{40, 0, 60} << QVector<double>{};
    }

    void contour_levels_as_gnuplot_counts_them()
    {
        QFETCH(QVector<int>, command);
        QFETCH(QVector<double>, levels);
        QCOMPARE(contourLevels(command[0], command[1], command[2]), levels);
    }

    // The line crosses halfway between 44 dB at column 2 and 46 dB at column 3, at x = 1000 + 2.5
    // * 10 = 1025.
    void contour_of_a_ramp_is_a_straight_line_where_the_level_lies()
    {
        QTemporaryDir folder;
        // 40 dB + 2 dB per column, 6 columns and 4 rows: 45 dB at column 2.5.
        QVector<float> levels;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c) levels << float(40 + 2 * c);
        const GridRaster raster = readFixture(folder, levels, 6);
        QCOMPARE(raster.rows, 4);
        const QVector<QVector<QPointF>> lines = contourLines(raster, 45.0);
        QCOMPARE(lines.size(), 1);
        // One point on each of the four receptor rows, 2000 down to 1970.
        QCOMPARE(lines[0].size(), 4);
        double north = 0.0, south = 1e9;
        for (const QPointF &point : lines[0]) {
            QCOMPARE(point.x(), 1025.0);
            north = std::max(north, point.y());
            south = std::min(south, point.y());
        }
        QCOMPARE(north, 2000.0);
        QCOMPARE(south, 1970.0);
        // A level on a receptor column counts as below it: one line, on it.
        const QVector<QVector<QPointF>> onColumn = contourLines(raster, 44.0);
        QCOMPARE(onColumn.size(), 1);
        // 44 dB sits exactly on column 2, at x = 1020, and the line runs through it rather than
        // splitting.
        QCOMPARE(onColumn[0].first().x(), 1020.0);
        // The ramp spans 40 to 50 dB, so levels of 39 and 51 give no line.
        QVERIFY(contourLines(raster, 39.0).isEmpty());
        QVERIFY(contourLines(raster, 51.0).isEmpty());
    }

    void contour_around_a_peak_closes_and_stops_at_covered_cells()
    {
        QTemporaryDir folder;
        // 5 x 5 receptors, 60 dB in the middle, 50 dB everywhere else.
        QVector<float> levels(25, 50.0f);
        // Index 2 * 5 + 2 = 12 is the middle receptor, at (1020, 1980).
        levels[2 * 5 + 2] = 60.0f;
        const GridRaster raster = readFixture(folder, levels, 5);
        // 55 dB lies halfway between the peak and each neighbour, 5 m from the peak along each
        // axis, so each point's distance to the peak, counted along both axes, is 5.
        const QVector<QVector<QPointF>> ring = contourLines(raster, 55.0);
        QCOMPARE(ring.size(), 1);
        QCOMPARE(ring[0].size(), 5);  // four sides' midpoints, the first again
        QCOMPARE(ring[0].first(), ring[0].last());
        for (const QPointF &point : ring[0])
            QCOMPARE(std::abs(point.x() - 1020.0) + std::abs(point.y() - 1980.0), 5.0);

        // The receptor north of the peak covered: its two cells drop out and
        // the line is open, ending on the sides of the missing cells.
        levels[1 * 5 + 2] = none;
        // This overwrites fixture.dat with the covered receptor, at (1020, 1990), written as zero.
        const GridRaster cut = readFixture(folder, levels, 5);
        const QVector<QVector<QPointF>> open = contourLines(cut, 55.0);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0].size(), 3);
        // The open line runs west, then through the southern midpoint at (1020, 1975), then east;
        // its direction is not fixed, so both orders are accepted.
        const QPointF west(1015.0, 1980.0), east(1025.0, 1980.0);
        QVERIFY((open[0].first() == west && open[0].last() == east)
                || (open[0].first() == east && open[0].last() == west));
    }

    void a_saddle_is_split_by_the_cells_mean_data()
    {
        // One cell, 60 dB in its north-western and south-eastern corners,
        // 50 dB in the others: the mean, 55, joins the high corners below it.
        QTest::addColumn<double>("level");
        QTest::addColumn<float>("cutOff");
        // At 56, the mean of 55 is below the level, so each 60 dB corner is cut off by its own
        // line.
        QTest::newRow("above the mean: the high corners apart") << 56.0 << 60.0f;
        QTest::newRow("below the mean: the low corners apart") << 54.0 << 50.0f;
    }

    void a_saddle_is_split_by_the_cells_mean()
    {
        QFETCH(double, level);
        QFETCH(float, cutOff);
        QTemporaryDir folder;
        // Row 0 is 60 then 50 and row 1 is 50 then 60, so the high corners are north-west and
        // south-east.
        const GridRaster raster = readFixture(folder, {60, 50, 50, 60}, 2);
        QCOMPARE(raster.rows, 2);
        const QVector<QVector<QPointF>> lines = contourLines(raster, level);
        // A saddle cell gives two separate segments, never a crossing.
        QCOMPARE(lines.size(), 2);
        // Each line runs round one corner of the cut-off pair, 4 m from it.
        for (const QVector<QPointF> &line : lines) {
            QCOMPARE(line.size(), 2);
            int around = 0;
            for (int corner = 0; corner < 4; ++corner) {
                // Corner index 0 to 3 maps to columns and rows (0,0), (1,0), (0,1) and (1,1).
                const QPointF position = raster.position(corner % 2, corner / 2);
                const auto distance = [&](QPointF p) { return std::hypot(p.x() - position.x(), p.y() - position.y()); };
                // The crossing is 0.4 of the 10 m edge from the cut-off corner: (60 - 56) / 10 =
                // 0.4 at 56, and (54 - 50) / 10 = 0.4 at 54.
                if (std::abs(distance(line[0]) - 4.0) < 1e-9 && std::abs(distance(line[1]) - 4.0) < 1e-9) {
                    QCOMPARE(raster.at(corner % 2, corner / 2), cutOff);
                    ++around;
                }
            }
            // Exactly one corner per line proves the two lines surround different corners.
            QCOMPARE(around, 1);
        }
    }

    void unreadable_grid_files_are_refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = datBytes(west_m, north_m, step, step, 4, planeLevels(false));
        // An empty array means no file is written at all, which is how the missing-file case
        // arises.
        QTest::newRow("missing") << QByteArray() << QStringLiteral("Nincs meg a(z) 'PROJEKT.dat'");
        // The last line plus the closing blank line take 29 bytes. Cutting 30 also removes the
        // preceding line's final LF, while cutting 26 leaves "103" of the last x coordinate.
        QTest::newRow("cut in a line") << whole.left(whole.size() - 30)
                                       << QStringLiteral("'PROJEKT.dat' eredményfájl csonka");
        QTest::newRow("cut in a coordinate") << whole.left(whole.size() - 26)
                                             << QStringLiteral("'PROJEKT.dat' eredményfájl csonka");
        // Only the closing blank line of the last row is removed.
        QTest::newRow("last row not closed") << whole.left(whole.size() - 2)
                                             << QStringLiteral("'PROJEKT.dat' eredményfájl csonka");
        // This drops the last receptor of the last row and closes the row with three points.
        QTest::newRow("last row short")
            << whole.left(whole.lastIndexOf("1030.00")) + "\r\n"
            << QStringLiteral("'PROJEKT.dat' eredményfájl csonka");
        QByteArray moved = whole;
        // Moving receptor (1, 1) by 1 m east breaks the regular spacing of the second row.
        moved.replace("1010.00\t1990.00", "1011.00\t1990.00");
        QTest::newRow("irregular") << moved << QStringLiteral("'PROJEKT.dat' nem receptorháló-eredmény: a pontok nem szabályos hálót adnak (2. sor, 2. pont)");
        QByteArray shortRow = whole;
        // Removing the second row's last receptor leaves three points in that row, while the other
        // rows keep four.
        shortRow.remove(shortRow.indexOf("1030.00\t1990.00"), QByteArray("1030.00\t1990.00\t00053.000\r\n").size());
        QTest::newRow("a short row inside") << shortRow << QStringLiteral("a háló 2. sora 3 pontból áll");
        QTest::newRow("another file") << QByteArray("545080 262110\r\n\r\n")
                                      << QStringLiteral("nem receptorháló-eredmény: a(z) 1. sor");
        QTest::newRow("a text") << QByteArray("ZREC 600 400 50 50 4\r\n")
                                << QStringLiteral("nem receptorháló-eredmény: a(z) 1. sor");
        // One column gives two rows of a single point each, below the two-by-two minimum.
        QTest::newRow("one column") << datBytes(west_m, north_m, step, step, 1, {40, 41}) << QStringLiteral("legalább két sor és két oszlop");
    }

    void unreadable_grid_files_are_refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("PROJEKT.dat"));
        // A missing file is produced by skipping the write rather than by writing an empty file.
        if (!bytes.isEmpty()) QVERIFY(writeFile(path, bytes));
        const GridRasterRead read = readGridRaster(path);
        QVERIFY(!read.ok());
        QVERIFY2(read.error.contains(reason), qPrintable(read.error));
        // A refused read leaves an empty raster, not a partly filled one.
        QCOMPARE(read.raster.columns, 0);
        QVERIFY(read.raster.level_db.isEmpty());
    }

    void a_pair_of_two_runs_is_refused_data()
    {
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<QByteArray>("mxc");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = datBytes(west_m, north_m, step, step, 4, planeLevels(false));
        // The maximum, then x_min, x_max, y_min, y_max of planeLevels' grid.
        const QByteArray extents = "56.000\r\n1000.000\r\n1030.000\r\n1980.000\r\n2000.000\r\n";
        // An empty reason marks the pair that must be accepted.
        QTest::newRow("one run") << whole << extents << QString();
        // Whole lines and rows: only the .mxc tells that the last row is missing.
        QTest::newRow("cut at the end of a row")
            << whole.left(whole.lastIndexOf("\r\n\r\n", whole.size() - 5) + 4) << extents
            << QStringLiteral("A(z) 'PROJEKT.dat' és a(z) 'PROJEKT.mxc' nem egy futás eredménye: a háló "
                              "határai eltérnek, a(z) 'PROJEKT.dat' csonka vagy egy másik futásé.");
        // Every level rises by 1 dB, so only the maximum, 57 against the .mxc's 56, shows the
        // mismatch; the layout still agrees.
        QVector<float> louder = planeLevels(false);
        for (float &level : louder) level += 1.0f;
        QTest::newRow("a later run's .dat")
            << datBytes(west_m, north_m, step, step, 4, louder) << extents
            << QStringLiteral("a legnagyobb szint a(z) 'PROJEKT.mxc' szerint 56.000 dB, a(z) "
                              "'PROJEKT.dat' szerint 57.000 dB");
        // An empty .mxc column means that file is not written.
        QTest::newRow("no .mxc") << whole << QByteArray()
                                 << QStringLiteral("Nincs meg a(z) 'PROJEKT.mxc' eredményfájl");
    }

    void a_pair_of_two_runs_is_refused()
    {
        QFETCH(QByteArray, dat);
        QFETCH(QByteArray, mxc);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString datPath = folder.filePath(QStringLiteral("PROJEKT.dat"));
        const QString mxcPath = folder.filePath(QStringLiteral("PROJEKT.mxc"));
        QVERIFY(writeFile(datPath, dat));
        if (!mxc.isEmpty()) QVERIFY(writeFile(mxcPath, mxc));
        const GridRasterRead read = readGridRaster(datPath, mxcPath);
        if (reason.isEmpty()) {
            QVERIFY2(read.ok(), qPrintable(read.error));
            QCOMPARE(read.raster.rows, 3);
            return;
        }
        QVERIFY(!read.ok());
        QVERIFY2(read.error.contains(reason), qPrintable(read.error));
        // The .dat alone is whole: only its pair shows what is wrong.
        if (!mxc.isEmpty()) QVERIFY(readGridRaster(datPath).ok());
    }

    // Levels are matched by id and returned in the plan's order. A point with no line in the file,
    // or with -inf, gets no level. The building is not an observation point and is skipped, so
    // there are five results, not six.
    void observation_levels_follow_the_plan_by_id()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("PROJEKT.vdat"));
        // As the engine writes them; "-inf" for a point no energy reaches,
        // the band levels after the level in a band run.
        QVERIFY(writeFile(path, toCp1250(QStringLiteral(
                                    "VP1\t545201.00 262029.00\t7.0\t52.31\r\n"
                                    "KÚT_2\t545246.00 262030.00\t4.0\t-inf\r\n"
                                    "VP3\t545300.00 262100.00\t4.0\t47.05  ( 30.00 41.20 )\r\n"
                                    "VP1\t545400.00 262100.00\t4.0\t38.50\r\n"))));
        SitePlan plan;
        plan.elements << building({{0, 0}, {1, 0}, {1, 1}})
                      << observationPoint(QStringLiteral("VP3"), {545300, 262100})
                      << observationPoint(QStringLiteral("KÚT_2"), {545246, 262030})
                      << observationPoint(QStringLiteral("VP1"), {545201, 262029})
                      << observationPoint(QStringLiteral("VP9"), {545500, 262200})
                      << observationPoint(QStringLiteral("VP1"), {545400, 262100});
        const ObservationLevelsRead read = readObservationLevels(path, plan);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.levels.size(), 5);
        const QStringList ids{"VP3", "KÚT_2", "VP1", "VP9", "VP1"};
        // Each of the two VP1 points gets a different line's level, 52.31 and 38.50, which agree
        // with both file order and position.
        const QVector<std::optional<double>> expected{47.05, std::nullopt, 52.31, std::nullopt, 38.5};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(read.levels[i].id, ids[i]);
            QCOMPARE(read.levels[i].level_db, expected[i]);
        }
        // The position comes from the plan element.
        QCOMPARE(read.levels[1].position_m, QPointF(545246, 262030));

        QVERIFY(readObservationLevels(folder.filePath(QStringLiteral("NINCS.vdat")), plan)
                    .error.contains(QStringLiteral("Nincs meg a(z) 'NINCS.vdat'")));
        // A line with fewer fields than a level needs is refused, and the error names its line.
        QVERIFY(writeFile(path, "VP1\t545201.00\r\n"));
        QVERIFY(readObservationLevels(path, plan).error.contains(QStringLiteral("1. sora")));
    }

    void the_engines_own_files_read_back()
    {
#ifndef VELORA4_PROGRAM
        // The engine test is skipped rather than failed when the program path is not compiled in.
        QSKIP("the engine is not part of this build");
#else
        QTemporaryDir folder;
        const QString example = QStringLiteral("gyor-ipartelep");
        for (const QString &name : {example + ".inp", example + "-epuletek.inp"})
            QVERIFY(QFile::copy(QStringLiteral(VELORA_EXAMPLES "/") + name, folder.filePath(name)));
        // A coarse grid of the example site: 13 x 9 receptors, three of them
        // in the hall CSARNOK1 (one on its western wall).
        const QString input = folder.filePath(example + ".inp");
        QByteArray site = fileBytes(input);
        // The grid command must appear exactly once, so the replacement changes one grid and gives
        // the coarse 13 x 9 raster checked below.
        QCOMPARE(site.count("ZREC 600 400 10 10 4 "), 1);
        QVERIFY(writeFile(input, site.replace("ZREC 600 400 10 10 4 ", "ZREC 600 400 50 50 4 ")));
        // Both runs must exit with 0 within 120 s each, in this order. The second run writes the
        // .vdat read further down.
        for (const QStringList &mode : {QStringList{"rech", "--cpu=1"}, QStringList{"vip"}}) {
            QProcess engine;
            engine.setWorkingDirectory(folder.path());
            engine.start(QStringLiteral(VELORA4_PROGRAM), QStringList{input} + mode);
            QVERIFY(engine.waitForFinished(120000));
            QCOMPARE(engine.exitCode(), 0);
        }

        const GridRasterRead read =
            readGridRaster(folder.filePath(example + ".dat"), folder.filePath(example + ".mxc"));
        QVERIFY2(read.ok(), qPrintable(read.error));
        const GridRaster &raster = read.raster;
        QCOMPARE(raster.columns, 13);
        QCOMPARE(raster.rows, 9);
        // The extents file holds the maximum and the outermost receptors.
        const QList<QByteArray> extents = fileBytes(folder.filePath(example + ".mxc")).split('\n');
        QVERIFY(extents.size() >= 5);
        QCOMPARE(raster.x0_m, extents[1].trimmed().toDouble());
        QCOMPARE(raster.position(12, 0).x(), extents[2].trimmed().toDouble());
        QCOMPARE(raster.position(0, 8).y(), extents[3].trimmed().toDouble());
        QCOMPARE(raster.y0_m, extents[4].trimmed().toDouble());
        float highest = 0.0f;
        for (float level : raster.level_db)
            if (!std::isnan(level)) highest = std::max(highest, level);
        // The tolerance of 0.0011 just covers the three decimals the files are written with.
        QVERIFY(std::abs(highest - extents[0].trimmed().toDouble()) < 0.0011);

        const QVector<QPointF> hall{{545150, 262200}, {545270, 262200}, {545270, 262260}, {545150, 262260}};
        int inHall = 0;
        for (int r = 0; r < raster.rows; ++r) {
            for (int c = 0; c < raster.columns; ++c) {
                // Every receptor inside the hall must have been written as covered.
                if (!ringContains(hall, raster.position(c, r))) continue;
                ++inHall;
                QVERIFY(std::isnan(raster.at(c, r)));
            }
        }
        QCOMPARE(inHall, 3);
        SitePlan plan;
        plan.elements << building(hall) << observationPoint(QStringLiteral("VP1"), {545201, 262029})
                      << observationPoint(QStringLiteral("VP2"), {545246, 262030});
        // A point inside the hall gets no level, while a point in the open gets one.
        QVERIFY(!levelAt(raster, &plan, {545210, 262230}).has_value());
        QVERIFY(levelAt(raster, &plan, {545210, 262030}).has_value());

        const ObservationLevelsRead points =
            readObservationLevels(folder.filePath(example + ".vdat"), plan);
        QVERIFY2(points.ok(), qPrintable(points.error));
        // One result for each of the two observation points in the plan.
        QCOMPARE(points.levels.size(), 2);
        for (const ObservationLevel &point : points.levels)
            QVERIFY(point.level_db && *point.level_db > 20.0 && *point.level_db < 100.0);
#endif
    }
};

QTEST_GUILESS_MAIN(TestNoiseMapData)
#include "tst_noise_map_data.moc"
