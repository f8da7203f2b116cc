// The observation point run's levels (PROJECT.vdat) beside the plan's
// observation points, for the noise map tab. Nothing here throws but
// std::bad_alloc.
#pragma once

#include <QPointF>
#include <QString>
#include <QVector>

#include <optional>

#include "core/site_plan.h"

struct ObservationLevel {
    QString id;
    QPointF position_m;  // EOV metres, from the plan
    // Empty when the run gave the point no level: the engine writes "-inf"
    // for a point no energy reaches (one inside a building), and a point the
    // file does not list has none either.
    std::optional<double> level_db;
};

struct ObservationLevelsRead {
    // One per observation point of the plan, in the plan's order.
    QVector<ObservationLevel> levels;
    // Hungarian, naming the file; empty when it was read.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// PROJECT.vdat: one Windows-1250 line per point, "id<TAB>x y<TAB>height<TAB>
// level", the level followed by the band levels in a band run. Points are
// matched by id; when an id is given twice, the n-th point of that id takes
// the n-th line of it. A missing file or a line of another shape is an
// error.
ObservationLevelsRead readObservationLevels(const QString &vdatPath, const SitePlan &plan);
