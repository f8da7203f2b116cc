#include "core/plan_viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double clampedScale(double pixelsPerMetre) {
    // NaN (a zoom by 0/0) keeps the view usable rather than blank.
    if (!(pixelsPerMetre == pixelsPerMetre)) return 1.0;
    return std::clamp(pixelsPerMetre, PlanViewport::minPixelsPerMetre,
                      PlanViewport::maxPixelsPerMetre);
}

}  // namespace

QPointF PlanViewport::toScreen(QPointF point_m) const {
    // EOV Y grows northwards, screen y downwards.
    return {size_px.width() / 2.0 + (point_m.x() - centre_m.x()) * pixelsPerMetre,
            size_px.height() / 2.0 - (point_m.y() - centre_m.y()) * pixelsPerMetre};
}

QPointF PlanViewport::toWorld(QPointF point_px) const {
    return {centre_m.x() + (point_px.x() - size_px.width() / 2.0) / pixelsPerMetre,
            centre_m.y() - (point_px.y() - size_px.height() / 2.0) / pixelsPerMetre};
}

void PlanViewport::fit(const QRectF &bounds_m, double margin_px) {
    const QRectF box = bounds_m.normalized();
    centre_m = box.center();
    // A view smaller than its margins still shows something.
    const double free_w_px = std::max(size_px.width() - 2.0 * margin_px, 1.0);
    const double free_h_px = std::max(size_px.height() - 2.0 * margin_px, 1.0);
    // A lone point or a line along one axis has no size to fit on that axis:
    // only the other one sets the scale, and a point keeps the scale it had.
    double scale = std::numeric_limits<double>::infinity();
    if (box.width() > 0.0) scale = std::min(scale, free_w_px / box.width());
    if (box.height() > 0.0) scale = std::min(scale, free_h_px / box.height());
    if (std::isinf(scale)) scale = pixelsPerMetre;
    pixelsPerMetre = clampedScale(scale);
}

void PlanViewport::zoomAround(QPointF point_px, double factor) {
    const QPointF held_m = toWorld(point_px);
    pixelsPerMetre = clampedScale(pixelsPerMetre * factor);
    centre_m = {held_m.x() - (point_px.x() - size_px.width() / 2.0) / pixelsPerMetre,
                held_m.y() + (point_px.y() - size_px.height() / 2.0) / pixelsPerMetre};
}

void PlanViewport::panBy(QPointF delta_px) {
    centre_m += QPointF(-delta_px.x() / pixelsPerMetre, delta_px.y() / pixelsPerMetre);
}

double scaleBarLength_m(double pixelsPerMetre, double max_px) {
    if (!(pixelsPerMetre > 0.0) || !(max_px > 0.0)) return 0.0;
    const double longest_m = max_px / pixelsPerMetre;
    // A whisker of slack: 100 px at 1 px/m must give 100 m, not 50 m.
    const double slack = 1.0 + 1e-9;
    double power = std::pow(10.0, std::floor(std::log10(longest_m)) + 1.0);
    for (int decade = 0; decade < 3; ++decade, power /= 10.0) {
        for (double step : {5.0, 2.0, 1.0}) {
            const double length_m = step * power;
            if (length_m <= longest_m * slack) return length_m;
        }
    }
    return 0.0;
}
