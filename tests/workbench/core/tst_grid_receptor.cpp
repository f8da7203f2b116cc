// The receptor under a point of the map and its record in the grid's
// store: the nearest receptor's cell, rows from the north as the store
// keeps them, nothing off the grid.
#include <QTest>

#include <cmath>

#include "core/grid_receptor.h"

class TestGridReceptor : public QObject {
    Q_OBJECT

private slots:
    void receptor_under_a_point_table()
    {
        // 4 columns by 3 rows, the first receptor in the north-west.
        GridRaster raster;
        raster.columns = 4;
        raster.rows = 3;
        raster.x0_m = 1000.0;
        raster.y0_m = 2000.0;
        raster.dx_m = 10.0;
        raster.dy_m = -10.0;
        const struct {
            QPointF at_m;
            bool found;
            int column, row;
            std::uint64_t storeIndex;
        } cases[] = {
            {{1000.0, 2000.0}, true, 0, 0, 0},
            {{1004.9, 1995.1}, true, 0, 0, 0},
            {{1005.1, 2000.0}, true, 1, 0, 1},
            {{1030.0, 1980.0}, true, 3, 2, 11},   // the last receptor
            {{1010.0, 1990.0}, true, 1, 1, 5},    // the second row from the north
            {{994.0, 2000.0}, false, 0, 0, 0},    // west of the first cell
            {{1036.0, 1980.0}, false, 0, 0, 0},   // east of the last
            {{1010.0, 2006.0}, false, 0, 0, 0},   // north of the grid
            {{1010.0, 1974.0}, false, 0, 0, 0},   // south of it
            {{std::nan(""), 2000.0}, false, 0, 0, 0},
        };
        for (const auto &entry : cases) {
            const std::optional<GridReceptor> receptor = gridReceptorAt(raster, entry.at_m);
            QCOMPARE(receptor.has_value(), entry.found);
            if (!receptor)
                continue;
            QCOMPARE(receptor->column, entry.column);
            QCOMPARE(receptor->row, entry.row);
            QCOMPARE(receptor->storeIndex, entry.storeIndex);
            QCOMPARE(receptor->position_m, raster.position(entry.column, entry.row));
        }
        QVERIFY(!gridReceptorAt(GridRaster{}, {0.0, 0.0}));
    }
};

QTEST_GUILESS_MAIN(TestGridReceptor)
#include "tst_grid_receptor.moc"
