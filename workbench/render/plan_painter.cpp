/*
 * Paints a site plan, stored in plan metres, onto a painter through planToScreen's north-up
 * transform. paintPlan works in layers, each drawn over the last: the calculation-radius reach of
 * chosen sources, the receptor grid, every shown element roughly inside the view, highlights of
 * chosen elements and finally labels. Element pens are cosmetic, so line widths stay in device
 * pixels at any zoom. Point sources and observation points are drawn after the transform is
 * restored, so their marks keep one pixel size. paintScaleBar and paintNorthArrow draw fixed-size
 * map furniture in device coordinates.
 */
#include "render/plan_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace {

// Colours of the layers; heights shade from light to dark.
const QColor buildingLow(0xD8, 0xD8, 0xD8);
const QColor buildingHigh(0x70, 0x70, 0x78);
const QColor terrainLow(0xF3, 0xEB, 0xD8);
const QColor terrainHigh(0xC9, 0xB0, 0x80);
// Vegetation, reflectors and the radius fill are translucent, so what lies under them stays
// visible.
const QColor vegetationFill(0x6C, 0xA8, 0x5A, 110);
const QColor reflectorFill(0x9C, 0xC8, 0xE8, 120);
const QColor wallColour(0x30, 0x30, 0x30);
const QColor barrierColour(0x00, 0x5F, 0x6B);
const QColor sourceColour(0xD0, 0x20, 0x20);
const QColor facadeColour(0xB0, 0x30, 0xB0);
const QColor elementColour(0xE0, 0x90, 0x90);
const QColor receiverColour(0x1F, 0x4E, 0xA8);
const QColor gridColour(0x40, 0x70, 0x40);
const QColor highlightColour(0xFF, 0xA5, 0x00);
const QColor radiusFill(0xFF, 0xA5, 0x00, 40);

// Receptors are drawn one by one only while they stay this far apart.
constexpr double receptorMinSpacing_px = 6.0;

// A straight mix of every channel, alpha included, with the fraction clamped to 0..1. At 0.5, red
// between 0xD8 (216) and 0x70 (112) gives 164.
QColor shade(const QColor &low, const QColor &high, double fraction)
{
    const double t = std::clamp(fraction, 0.0, 1.0);
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(low.red(), high.red()), mix(low.green(), high.green()),
                  mix(low.blue(), high.blue()), mix(low.alpha(), high.alpha()));
}

// No points gives an empty path. One point gives only a moveTo, which draws nothing, so
// single-point kinds are drawn as marks instead.
QPainterPath worldPath(const PlanElement &element)
{
    QPainterPath path;
    if (element.points.isEmpty())
        return path;
    path.moveTo(element.points.first());
    for (qsizetype i = 1; i < element.points.size(); ++i)
        path.lineTo(element.points.at(i));
    if (element.closed)
        path.closeSubpath();
    return path;
}

QPen cosmeticPen(const QColor &colour, double width_px, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width_px, style, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    return pen;
}

// A sourceElement is not counted here, so it gets neither a reach nor a label.
bool isSource(PlanKind kind)
{
    return kind == PlanKind::pointSource || kind == PlanKind::lineSource ||
           kind == PlanKind::areaSource || kind == PlanKind::facadeSource;
}

// Maps each element kind to the layer switch that shows or hides it.
bool shown(PlanKind kind, const PlanLayers &layers)
{
    switch (kind) {
    case PlanKind::terrain:
        return layers.terrain;
    case PlanKind::building:
        return layers.buildings;
    case PlanKind::vegetation:
        return layers.vegetation;
    case PlanKind::reflector:
        return layers.reflectors;
    case PlanKind::wall:
        return layers.walls;
    case PlanKind::pointSource:
    case PlanKind::lineSource:
    case PlanKind::areaSource:
    case PlanKind::facadeSource:
    case PlanKind::sourceElement:
        return layers.sources;
    case PlanKind::observationPoint:
        return layers.receivers;
    }
    // Reached only for a value outside the listed kinds, which is then shown.
    return true;
}

// The ground within the calculation radius of any point of the source.
void paintReach(QPainter &painter, const PlanElement &source, double radius_m,
                const QTransform &toScreen)
{
    QPainterPath reach;
    // A single point reaches a circle of the radius. A line or outline is stroked 2r wide with
    // round caps and joins, which covers every point within r of it. A closed outline also adds
    // its interior. A 200 m radius gives a 400 m wide stroke.
    if (source.points.size() == 1) {
        reach.addEllipse(source.points.first(), radius_m, radius_m);
    } else {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * radius_m);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        const QPainterPath outline = worldPath(source);
        reach = stroker.createStroke(outline).united(source.closed ? outline : QPainterPath());
    }
    painter.save();
    // Drawn under the metre transform, so the radius is in site metres. Only the dashed pen stays
    // in pixels.
    painter.setTransform(toScreen, true);
    painter.setPen(cosmeticPen(highlightColour, 1.5, Qt::DashLine));
    painter.setBrush(radiusFill);
    painter.drawPath(reach);
    painter.restore();
}

void paintGrid(QPainter &painter, const PlanGrid &grid, const QTransform &toScreen,
               const QRectF &visible_m, double pixelsPerMetre)
{
    painter.save();
    painter.setTransform(toScreen, true);
    painter.setPen(cosmeticPen(gridColour, 1.2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(grid.extent);
    // Receptor spacing on screen. A 10 m grid at 0.5 px/m is 5 px apart, below the 6 px limit, so
    // only the grid's outline is drawn.
    const double spacing_px = std::min(grid.dx_m, grid.dy_m) * pixelsPerMetre;
    // Only receptors inside the visible part are generated, which keeps large grids cheap when
    // zoomed in.
    const QRectF inView = grid.extent.intersected(visible_m);
    if (grid.dx_m > 0 && grid.dy_m > 0 && spacing_px >= receptorMinSpacing_px &&
        !inView.isEmpty()) {
        painter.setPen(cosmeticPen(gridColour, 2.0));
        // The first column at or right of the visible edge, on the grid's own spacing. With the
        // extent's left at 1000, dx 10 and the view's left at 1033, ceil(3.3) = 4 gives x0 = 1040.
        const double x0 = grid.extent.left() +
                          std::ceil((inView.left() - grid.extent.left()) / grid.dx_m) * grid.dx_m;
        const double y0 = grid.extent.top() +
                          std::ceil((inView.top() - grid.extent.top()) / grid.dy_m) * grid.dy_m;
        QVector<QPointF> receptors;
        // The 1e-9 tolerance keeps a receptor that lies exactly on the far edge from being lost to
        // rounding in the running sum.
        for (double y = y0; y <= inView.bottom() + 1e-9; y += grid.dy_m)
            for (double x = x0; x <= inView.right() + 1e-9; x += grid.dx_m)
                receptors.append(QPointF(x, y));
        painter.drawPoints(receptors.constData(), int(receptors.size()));
    }
    painter.restore();
}

void paintElement(QPainter &painter, const PlanElement &element, const QTransform &toScreen,
                  double heightFraction)
{
    const QPainterPath path = worldPath(element);
    painter.save();
    painter.setTransform(toScreen, true);
    switch (element.kind) {
    case PlanKind::terrain:
        painter.setPen(cosmeticPen(terrainHigh.darker(130), 1.0));
        painter.setBrush(shade(terrainLow, terrainHigh, heightFraction));
        painter.drawPath(path);
        break;
    case PlanKind::building:
        painter.setPen(cosmeticPen(buildingHigh.darker(150), 1.0));
        painter.setBrush(shade(buildingLow, buildingHigh, heightFraction));
        painter.drawPath(path);
        break;
    case PlanKind::vegetation:
        painter.setPen(cosmeticPen(vegetationFill.darker(160), 1.0, Qt::DotLine));
        painter.setBrush(vegetationFill);
        painter.drawPath(path);
        break;
    case PlanKind::reflector:
        painter.setPen(cosmeticPen(reflectorFill.darker(160), 1.0));
        painter.setBrush(QBrush(reflectorFill, Qt::BDiagPattern));
        painter.drawPath(path);
        break;
    case PlanKind::wall:
        // Barriers get a thicker teal line than ordinary walls, 4 px against 2.5 px.
        painter.setPen(element.barrier ? cosmeticPen(barrierColour, 4.0)
                                       : cosmeticPen(wallColour, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
    case PlanKind::sourceElement:
        painter.setPen(cosmeticPen(elementColour, 3.0));
        if (!element.points.isEmpty())
            painter.drawPoint(element.points.first());
        break;
    case PlanKind::lineSource:
        painter.setPen(cosmeticPen(sourceColour, 3.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
    case PlanKind::areaSource:
        painter.setPen(cosmeticPen(sourceColour, 1.5, Qt::DashLine));
        painter.setBrush(QColor(sourceColour.red(), sourceColour.green(), sourceColour.blue(), 35));
        painter.drawPath(path);
        break;
    case PlanKind::facadeSource:
        painter.setPen(cosmeticPen(facadeColour, 4.0));
        painter.setBrush(Qt::NoBrush);
        // A facade source of one point is drawn as a 4 px dot, since its path would draw nothing.
        if (element.points.size() == 1)
            painter.drawPoint(element.points.first());
        else
            painter.drawPath(path);
        break;
    case PlanKind::pointSource:
    case PlanKind::observationPoint:
        break;  // drawn at a fixed size, over the rest
    }
    painter.restore();

    // This second pass draws in device coordinates: a point source is a 5 px circle, and an
    // observation point is a triangle 7 px above and 5 px below its point.
    if (element.points.isEmpty())
        return;
    const QPointF at = toScreen.map(element.points.first());
    if (element.kind == PlanKind::pointSource) {
        painter.setPen(cosmeticPen(Qt::white, 1.5));
        painter.setBrush(sourceColour);
        painter.drawEllipse(at, 5.0, 5.0);
    } else if (element.kind == PlanKind::observationPoint) {
        painter.setPen(cosmeticPen(Qt::white, 1.0));
        painter.setBrush(receiverColour);
        const QPointF triangle[] = {at + QPointF(0, -7), at + QPointF(6, 5), at + QPointF(-6, 5)};
        painter.drawPolygon(triangle, 3);
    }
}

void paintLabels(QPainter &painter, const SitePlan &plan, const PlanLayers &layers,
                 const QTransform &toScreen, const QRectF &target)
{
    QFont small = painter.font();
    // One point smaller than the painter's font, but never below 7 pt.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1.0));
    painter.save();
    painter.setFont(small);
    for (const PlanElement &element : plan.elements) {
        if (element.points.isEmpty() || element.id.isEmpty() || !shown(element.kind, layers))
            continue;
        // Only sources and observation points are labelled.
        if (!isSource(element.kind) && element.kind != PlanKind::observationPoint)
            continue;
        // A one-point element is labelled at its point. Longer ones are labelled at the mean of
        // their points.
        QPointF anchor = element.points.first();
        if (element.points.size() > 1) {
            QPointF sum;
            for (const QPointF &point : element.points)
                sum += point;
            anchor = sum / double(element.points.size());
        }
        const QPointF at = toScreen.map(anchor);
        // Anchors outside the view are skipped, so no label is drawn for an element that is off
        // screen.
        if (!target.contains(at))
            continue;
        painter.setPen(element.kind == PlanKind::observationPoint ? receiverColour
                                                                 : sourceColour.darker(140));
        // Placed 8 px right and 6 px up, beside the marker rather than on it.
        painter.drawText(at + QPointF(8, -6), element.id);
    }
    painter.restore();
}

}  // namespace

QTransform planToScreen(const PlanViewport &view)
{
    QTransform toScreen;
    // Applied last to first: shift the view's centre to the origin, scale with y negated for north
    // up, then move to the middle of the viewport. A point 10 m east and 10 m north of the centre,
    // at 2 px/m in 800 × 600, lands at (420, 280).
    toScreen.translate(view.size_px.width() / 2.0, view.size_px.height() / 2.0);
    toScreen.scale(view.pixelsPerMetre, -view.pixelsPerMetre);
    toScreen.translate(-view.centre_m.x(), -view.centre_m.y());
    return toScreen;
}

void paintPlan(QPainter &painter, const SitePlan &plan, const PlanViewport &view,
               const PlanLayers &layers, const QVector<int> &chosen)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform toScreen = planToScreen(view);
    const QRectF target(QPointF(0, 0), view.size_px);
    // The site rectangle the viewport shows. mapRect copes with the flipped y axis.
    const QRectF visible_m = toScreen.inverted().mapRect(target);
    // The floor avoids a division by zero when every height is equal. Every fraction is then 0,
    // the light colour.
    const double heightSpan = std::max(plan.maxHeight_m - plan.minHeight_m, 1e-9);

    // Reaches go first, under everything else. Every index in chosen must be valid for
    // plan.elements, since at() is used.
    for (int index : chosen) {
        const PlanElement &element = plan.elements.at(index);
        if (isSource(element.kind) && plan.calcRadius_m > 0 && !element.points.isEmpty())
            paintReach(painter, element, plan.calcRadius_m, toScreen);
    }
    if (plan.grid && layers.grid)
        paintGrid(painter, *plan.grid, toScreen, visible_m, view.pixelsPerMetre);

    for (const PlanElement &element : plan.elements) {
        if (!shown(element.kind, layers) || element.points.isEmpty())
            continue;
        // Single-point elements are always drawn. Longer ones are skipped when their bounding box
        // neither meets the visible area nor contains its centre.
        if (element.points.size() > 1) {
            const QRectF box = worldPath(element).boundingRect();
            if (!box.intersects(visible_m) && !box.contains(visible_m.center()))
                continue;
        }
        // Each element's value is placed between the plan's lowest and highest height.
        paintElement(painter, element, toScreen, (element.value - plan.minHeight_m) / heightSpan);
    }

    for (int index : chosen) {
        const PlanElement &element = plan.elements.at(index);
        if (element.points.isEmpty())
            continue;
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(cosmeticPen(highlightColour, 3.0));
        // A single point is ringed with a 10 px circle in device coordinates. Anything longer has
        // its path retraced in metres with a 3 px cosmetic pen.
        if (element.points.size() == 1) {
            painter.drawEllipse(toScreen.map(element.points.first()), 10.0, 10.0);
        } else {
            painter.setTransform(toScreen, true);
            painter.drawPath(worldPath(element));
        }
        painter.restore();
    }

    if (layers.labels)
        paintLabels(painter, plan, layers, toScreen, target);
}

void paintScaleBar(QPainter &painter, const PlanViewport &view, QPointF start_px,
                   double maxLength_px)
{
    // The bar's length in metres comes from scaleBarLength_m, given the scale and the longest bar
    // allowed. The bar is drawn with 6 px ticks at both ends and its label centred 8 px above.
    const double length_m = scaleBarLength_m(view.pixelsPerMetre, maxLength_px);
    const double length_px = length_m * view.pixelsPerMetre;
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(cosmeticPen(Qt::black, 2.0));
    painter.drawLine(start_px, start_px + QPointF(length_px, 0));
    painter.drawLine(start_px, start_px + QPointF(0, -6));
    painter.drawLine(start_px + QPointF(length_px, 0), start_px + QPointF(length_px, -6));
    // From 1000 m on the length is given in km, so 2000 reads "2 km".
    const QString label = length_m >= 1000 ? QStringLiteral("%1 km").arg(length_m / 1000.0)
                                           : QStringLiteral("%1 m").arg(length_m);
    painter.drawText(start_px + QPointF(length_px / 2 - metrics.horizontalAdvance(label) / 2.0, -8),
                     label);
    painter.restore();
}

void paintNorthArrow(QPainter &painter, QPointF tip_px)
{
    // The tip points up, with a notch 18 px below it between two 24 px barbs. The letter is
    // centred under the arrow.
    const QPointF arrow[] = {tip_px, tip_px + QPointF(8, 24), tip_px + QPointF(0, 18),
                             tip_px + QPointF(-8, 24)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(cosmeticPen(Qt::black, 1.0));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, 4);
    painter.drawText(QRectF(tip_px.x() - 10, tip_px.y() + 26, 20, 16), Qt::AlignCenter,
                     QStringLiteral("É"));
    painter.restore();
}
