// What the input page's site plan costs after a pause in typing: the
// engine's reading with its plan preparation, then the plan's layers built
// from it, on a site from bench/make_site.py. Prints its figures (the best
// of the repeats); it checks nothing. Not run by bench/run.sh.
//
//   site_plan_reading SITE.inp [repeats]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/site_plan.h"
#include "input/site_reading.hpp"

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "site_plan_reading SITE.inp [repeats]\n");
        return 2;
    }
    const std::string path = QFile::encodeName(QString::fromLocal8Bit(argv[1])).toStdString();
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    velora::SiteReadOptions options;
    options.report_missing_data = false;
    options.preparation = velora::SitePreparation::plan;

    double best_read_ms = std::numeric_limits<double>::infinity();
    double best_plan_ms = std::numeric_limits<double>::infinity();
    qsizetype element_count = 0;
    std::size_t source_count = 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        const velora::SiteReading reading = velora::read_site_file(path, options);
        const double read_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (reading.error) {
            std::fprintf(stderr, "the site does not read: line %u\n", reading.error->origin.line);
            return 1;
        }
        timer.restart();
        const SitePlan plan = buildSitePlan(reading.model, {QString::fromLocal8Bit(argv[1])});
        const double plan_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        best_read_ms = std::min(best_read_ms, read_ms);
        best_plan_ms = std::min(best_plan_ms, plan_ms);
        element_count = plan.elements.size();
        source_count = reading.model.sources.size();
    }
    std::printf("sources with their elements: %zu, plan elements: %lld\n", source_count,
                static_cast<long long>(element_count));
    std::printf("reading with plan preparation: %.1f ms\n", best_read_ms);
    std::printf("building the plan:             %.1f ms\n", best_plan_ms);
    std::printf("together:                      %.1f ms (best of %d)\n", best_read_ms + best_plan_ms,
                repeats);
    return 0;
}
