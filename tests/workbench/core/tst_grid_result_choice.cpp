// The names down the contouring chain for the exact run's grid and for the
// draft's: the exact run's as they always were, the draft's all qualified,
// the draft's grid where velora4-draft writes it, and the drawing where the
// converter puts it.
#include <QTest>

#include "core/grid_result_choice.h"
#include "draft/draft_names.hpp"
#include "output_names.hpp"

class TestGridResultChoice : public QObject {
    Q_OBJECT

private slots:
    void chain_names_data()
    {
        QTest::addColumn<QString>("futid");
        QTest::addColumn<QString>("futmag");
        QTest::addColumn<bool>("draft");
        // maxima, grid, script, table, drawing
        QTest::addColumn<QStringList>("names");
        QTest::newRow("exact") << "/p/telep.inp" << "" << false
                               << QStringList{"/p/telep.mxc", "/p/telep.dat", "/p/telep.plt",
                                              "/p/telep.ktr", "/p/telep.dxf"};
        // The extents and the script never took the height.
        QTest::newRow("exact at a height")
            << "/p/telep.inp" << "-4" << false
            << QStringList{"/p/telep.mxc", "/p/telep-4.dat", "/p/telep.plt", "/p/telep-4.ktr",
                           "/p/telep-4.dxf"};
        QTest::newRow("draft") << "/p/telep.inp" << "" << true
                               << QStringList{"/p/telep-vazlat.mxc", "/p/telep-vazlat.dat",
                                              "/p/telep-vazlat.plt", "/p/telep-vazlat.ktr",
                                              "/p/telep-vazlat.dxf"};
        QTest::newRow("draft ignores the height")
            << "/p/telep.inp" << "-4" << true
            << QStringList{"/p/telep-vazlat.mxc", "/p/telep-vazlat.dat", "/p/telep-vazlat.plt",
                           "/p/telep-vazlat.ktr", "/p/telep-vazlat.dxf"};
        // A project saved under a result's name keeps its whole name before
        // the exact run's suffix; the draft's names are off it already.
        QTest::newRow("exact, project named .dat")
            << "/p/telep.dat" << "" << false
            << QStringList{"/p/telep.mxc", "/p/telep.dat.dat", "/p/telep.plt", "/p/telep.ktr",
                           "/p/telep.dxf"};
        QTest::newRow("draft, project named .dat")
            << "/p/telep.dat" << "" << true
            << QStringList{"/p/telep-vazlat.mxc", "/p/telep-vazlat.dat", "/p/telep-vazlat.plt",
                           "/p/telep-vazlat.ktr", "/p/telep-vazlat.dxf"};
    }

    void chain_names()
    {
        QFETCH(QString, futid);
        QFETCH(QString, futmag);
        QFETCH(bool, draft);
        QFETCH(QStringList, names);
        const ContourChainNames chain =
            contourChainNames(futid, futmag, draft ? GridResults::draft : GridResults::exact);
        QCOMPARE((QStringList{chain.maxima, chain.grid, chain.script, chain.table, chain.drawing}),
                 names);
    }

    // The draft's grid and extents are the files velora4-draft writes, and
    // every drawing is the one isodxf names after the table it is given.
    void names_agree_with_the_programs_that_write_them()
    {
        for (const QString futid : {"/p/telep.inp", "/p/a b/telep.v2.inp"}) {
            const std::string input = futid.toStdString();
            const ContourChainNames draft = contourChainNames(futid, QString(), GridResults::draft);
            QCOMPARE(draft.grid.toStdString(), velora::draft_levels_path(input));
            QCOMPARE(draft.maxima.toStdString(), velora::draft_extents_path(input));
            for (const GridResults which : {GridResults::exact, GridResults::draft}) {
                const ContourChainNames chain = contourChainNames(futid, QString(), which);
                QCOMPARE(chain.drawing.toStdString(),
                         isodxf::contour_drawing_name(chain.table.toStdString()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestGridResultChoice)
#include "tst_grid_result_choice.moc"
