// What the site plan costs on screen: the first picture of a site after it
// is read, and each picture while the plan is dragged, on a site from
// bench/make_site.py. Prints its figures (medians); it checks nothing. Not
// run by bench/run.sh. Run it with QT_QPA_PLATFORM=offscreen.
//
//   site_plan_drawing SITE.inp [pictures]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/input_check.h"
#include "ui/site_plan_view.h"

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double elapsed_ms(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "site_plan_drawing SITE.inp [pictures]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int pictures = argc > 2 ? std::max(1, std::atoi(argv[2])) : 25;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }

    QElapsedTimer opening;
    opening.start();
    const InputCheckResult read = checkInput(file.readAll(), path);
    if (!read.plan) {
        std::fprintf(stderr, "the site does not read: %s\n", qPrintable(read.errorText()));
        return 1;
    }
    SitePlanView view;
    view.resize(1200, 800);
    view.setPlan(read.plan);
    QPixmap first = view.grab();
    const double open_ms = elapsed_ms(opening);

    std::vector<double> panning;
    for (int i = 0; i < pictures; ++i) {
        QElapsedTimer timer;
        timer.start();
        // What a drag step does: move the plan, draw it again.
        view.panBy(QPointF(i % 2 ? -7.0 : 7.0, 3.0));
        QPixmap picture = view.grab();
        panning.push_back(elapsed_ms(timer));
    }
    std::printf("elements %lld\n", static_cast<long long>(read.plan->elements.size()));
    std::printf("read + first picture %.1f ms\n", open_ms);
    std::printf("picture while panning (median) %.2f ms\n", median(panning));
    return 0;
}
