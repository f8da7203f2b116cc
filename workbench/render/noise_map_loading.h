// Everything a noise map is drawn from, read from the run's result files:
// the workbench's map tab (off the GUI thread) and the map program use it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <memory>

#include "core/site_plan.h"
#include "render/noise_map_picture.h"

struct NoiseMapSource {
    // PROJECT.dat of the grid run.
    QString gridPath;
    // PROJECT.mxc, the other half of the run's pair, which the .dat is
    // checked against; left empty, the .mxc of the .dat's own name.
    QString extentsPath;
    // PROJECT.vdat of the observation point run; left out when missing.
    QString observationPath;
    // The site the results were made from; null when that is unknown, and
    // then the map shows no site and no observation points.
    std::shared_ptr<const SitePlan> plan;
    QVector<double> contourLevels;
    QString title;
    // The levels are velora4-draft's approximation, not the grid run's:
    // the picture's title and legend and whoever shows the map say so.
    bool draft = false;
    // When the files were written, so that a source whose files a new run
    // wrote again compares as another one. Not read by loadNoiseMap.
    QDateTime gridWritten;
    QDateTime observationsWritten;

    bool operator==(const NoiseMapSource &) const = default;
};

struct NoiseMapLoad {
    std::shared_ptr<const NoiseMapPicture> picture;
    // Hungarian, naming the file; empty when the map was read.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads and prepares the map. Nothing here throws but std::bad_alloc.
NoiseMapLoad loadNoiseMap(const NoiseMapSource &source);

// "Zajtérkép: gyor-ipartelep, 4 m magasságban", from the project file's name
// and, when the site is known, its grid's height.
QString noiseMapTitle(const QString &projectPath, const SitePlan *plan);
