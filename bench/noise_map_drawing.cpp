// What the noise map costs to draw: reading a grid of N × N receptors from
// the grid run's file and preparing it (the band picture and the contour
// lines, at the contouring boxes' first levels, 30 to 90 dB in 1 dB steps,
// and at the report's 5 dB steps), as the map tab does before its first
// picture, and each picture afterwards, as the tab draws it while panning.
// The grid is synthetic: a few sources' levels falling off with distance, a
// block of covered receptors.
// Prints its figures (medians); it checks nothing. Not run by bench/run.sh.
// Run it with QT_QPA_PLATFORM=offscreen.
//
//   noise_map_drawing [N] [pictures]
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/contour_lines.h"
#include "render/noise_map_loading.h"
#include "render/noise_map_picture.h"

namespace {

double elapsed_ms(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

GridRaster syntheticGrid(int size)
{
    GridRaster raster;
    raster.columns = size;
    raster.rows = size;
    raster.x0_m = 500000.0;
    raster.y0_m = 200000.0 + 5.0 * (size - 1);
    raster.dx_m = 5.0;
    raster.dy_m = -5.0;
    raster.level_db.resize(qsizetype(size) * size);
    const QPointF sources[] = {{0.3, 0.4}, {0.7, 0.6}, {0.5, 0.9}};
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            double energy = 0.0;
            for (const QPointF &source : sources) {
                const double dx = (column / double(size) - source.x()) * size * 5.0;
                const double dy = (row / double(size) - source.y()) * size * 5.0;
                energy += std::pow(10.0, 11.0) / (dx * dx + dy * dy + 25.0);
            }
            const bool covered = row > size / 3 && row < size / 3 + size / 20 &&
                                 column > size / 2 && column < size / 2 + size / 20;
            raster.level_db[qsizetype(row) * size + column] =
                covered ? std::numeric_limits<float>::quiet_NaN() : float(10.0 * std::log10(energy));
        }
    }
    return raster;
}

// The grid as the engine writes it: the northern row first, rows closed by
// an empty line, 0 for a receptor without a level.
bool writeGridFile(const QString &path, const GridRaster &raster)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray row;
    for (int r = 0; r < raster.rows; ++r) {
        row.clear();
        for (int c = 0; c < raster.columns; ++c) {
            const QPointF at = raster.position(c, r);
            const float level = raster.at(c, r);
            row += QByteArray::number(at.x(), 'f', 2) + '\t' + QByteArray::number(at.y(), 'f', 2) +
                   '\t' + QByteArray::number(std::isnan(level) ? 0.0 : double(level), 'f', 2) +
                   "\r\n";
        }
        row += "\r\n";
        if (file.write(row) != row.size())
            return false;
    }
    return true;
}

// From the file to a map ready to draw, as the map tab reads it.
double loading_ms(const QString &gridPath, const QVector<double> &levels)
{
    NoiseMapSource source;
    source.gridPath = gridPath;
    source.contourLevels = levels;
    QElapsedTimer timer;
    timer.start();
    const NoiseMapLoad load = loadNoiseMap(source);
    const double taken = elapsed_ms(timer);
    if (!load.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(load.error));
        std::exit(1);
    }
    return taken;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int size = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;
    const int pictures = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

    NoiseMapContent content;
    content.raster = syntheticGrid(size);
    content.contourLevels = contourLevels(35, 5, 85);
    content.title = QStringLiteral("bench");
    QElapsedTimer preparing;
    preparing.start();
    const NoiseMapPicture picture(std::move(content));
    const double prepare_ms = elapsed_ms(preparing);

    PlanViewport view;
    view.size_px = QSizeF(1200, 800);
    view.fit(picture.bounds_m(), 8.0);
    QImage target(1200, 800, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> drawing;
    for (int i = 0; i < pictures; ++i) {
        view.panBy(QPointF(i % 2 ? -9.0 : 9.0, 4.0));
        QElapsedTimer timer;
        timer.start();
        target.fill(Qt::white);
        QPainter painter(&target);
        picture.paintMap(painter, view, MapLayers{});
        painter.end();
        drawing.push_back(elapsed_ms(timer));
    }
    std::sort(drawing.begin(), drawing.end());

    QTemporaryDir folder;
    const QString gridPath = folder.filePath(QStringLiteral("bench.dat"));
    if (!writeGridFile(gridPath, picture.content().raster)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(gridPath));
        return 1;
    }
    const double boxes_ms = loading_ms(gridPath, contourLevels(30, 1, 90));
    const double report_ms = loading_ms(gridPath, contourLevels(35, 5, 85));

    std::printf("grid %d x %d receptors\n", size, size);
    std::printf("bands and contour lines prepared in %.0f ms\n", prepare_ms);
    std::printf("read from the file and prepared, 30-90 dB in 1 dB steps: %.0f ms\n", boxes_ms);
    std::printf("read from the file and prepared, 35-85 dB in 5 dB steps: %.0f ms\n", report_ms);
    std::printf("picture while panning (median) %.1f ms\n", drawing[drawing.size() / 2]);
    return 0;
}
