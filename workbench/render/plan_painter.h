// Draws the site's layers: the same picture on the input page's plan, under
// the noise map's bands and in the map pictures made without a window. No
// widgets: a QPainter on any device.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVector>

#include "core/plan_viewport.h"
#include "core/site_plan.h"

class QPainter;

// Which layers are drawn.
struct PlanLayers {
    bool terrain = true;
    bool buildings = true;
    bool vegetation = true;
    bool reflectors = true;
    bool walls = true;
    bool sources = true;
    bool receivers = true;
    bool grid = true;
    // Ids beside sources and observation points.
    bool labels = true;
};

// EOV metres to the view's pixels: north up.
QTransform planToScreen(const PlanViewport &view);

// The layers of `plan` visible in `view`, in the plan's drawing order, with
// the elements in `chosen` outlined and, for a chosen source, the ground
// within its calculation radius tinted under everything.
void paintPlan(QPainter &painter, const SitePlan &plan, const PlanViewport &view,
               const PlanLayers &layers, const QVector<int> &chosen = {});

// A scale bar at most `maxLength_px` long, its left end at `start_px`.
void paintScaleBar(QPainter &painter, const PlanViewport &view, QPointF start_px,
                   double maxLength_px);
// A north arrow whose tip is at `tip_px`.
void paintNorthArrow(QPainter &painter, QPointF tip_px);
