// What a change in the map tab's variant table costs before the map shows
// it: the re-sum of the site's contribution stores into result files, and
// the map's reading and preparing of them, as the workbench does off the GUI
// thread. The first change also reads the site; later ones find it read.
// Needs a site with a grid store (`velora4-contrib SITE.inp rech`; the
// bench site of bench/contrib-cost.sh is the one the target is set on: a
// change drawn within a second). Prints the figures; checks nothing.
// Run it with QT_QPA_PLATFORM=offscreen.
//
//   variant_repaint SITE.inp [changes]
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/contour_lines.h"
#include "core/variant_resum.h"
#include "render/noise_map_loading.h"
#include "resum/contribution_store.hpp"
#include "resum/store_path.hpp"

namespace {

double elapsed_ms(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: variant_repaint SITE.inp [changes]\n");
        return 2;
    }
    const QString input = QFile::decodeName(argv[1]);
    const int changes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const std::string storePath =
        velora::contribution_store_path(QFile::encodeName(input).toStdString(), velora::StoreMode::rech);
    const velora::ContributionStoreReader store(storePath);
    const std::vector<velora::StoredSource> &sources = store.header().sources;
    std::printf("store: %llu receptors x %zu sources, %u slot(s)\n",
                static_cast<unsigned long long>(store.header().receiver_count), sources.size(),
                store.header().slot_count);

    QTemporaryDir work;
    Resummer resummer;
    std::vector<double> resum_ms;
    std::vector<double> map_ms;
    double first_ms = 0.0;
    for (int i = 0; i <= changes; ++i) {
        VariantResumRequest request;
        request.inputPath = input;
        request.outputFolder = work.path();
        // Each change lowers another source, as a user going down the table.
        request.changes = {{sources[std::size_t(i) % sources.size()].id, -3.0 - i, false, std::nullopt}};
        QElapsedTimer clock;
        clock.start();
        const VariantResumResult result = resummer.resum(request);
        if (!result.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(result.error));
            return 1;
        }
        const double resummed = elapsed_ms(clock);
        NoiseMapSource source;
        source.gridPath = result.gridPath;
        source.observationPath = result.observationPath;
        source.contourLevels = contourLevels(30, 5, 90);
        clock.restart();
        const NoiseMapLoad map = loadNoiseMap(source);
        if (!map.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(map.error));
            return 1;
        }
        if (i == 0) {
            first_ms = resummed + elapsed_ms(clock);
            continue;
        }
        resum_ms.push_back(resummed);
        map_ms.push_back(elapsed_ms(clock));
    }
    std::printf("first change (reads the site): %.0f ms\n", first_ms);
    std::printf("each later change, median of %d: re-sum and files %.0f ms, map read and prepared %.0f ms, "
                "together %.0f ms (target under 1000 ms)\n",
                changes, median(resum_ms), median(map_ms), median(resum_ms) + median(map_ms));
    return 0;
}
