// How the site plan maps EOV metres to the pixels of a view: north up (EOV
// Y grows northwards, screen y downwards), the same scale both ways.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

struct PlanViewport {
    QPointF centre_m;            // the EOV point at the middle of the view
    double pixelsPerMetre = 1.0;
    QSizeF size_px;              // the view's size

    QPointF toScreen(QPointF point_m) const;
    QPointF toWorld(QPointF point_px) const;
    // The whole of `bounds_m` in view, `margin_px` free on every side; an
    // empty or degenerate box keeps a sensible scale.
    void fit(const QRectF &bounds_m, double margin_px);
    // Zooms by `factor` (>1 nearer) keeping the point under `point_px` where
    // it is; the scale stays within [minPixelsPerMetre, maxPixelsPerMetre].
    void zoomAround(QPointF point_px, double factor);
    // Moves the plan with the pointer by `delta_px`.
    void panBy(QPointF delta_px);

    static constexpr double minPixelsPerMetre = 1e-4;
    static constexpr double maxPixelsPerMetre = 1e3;
};

// The length of a scale bar, in metres: 1, 2 or 5 times a power of ten, the
// longest that is at most `max_px` long at this scale.
double scaleBarLength_m(double pixelsPerMetre, double max_px);
