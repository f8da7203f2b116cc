#include "ui/site_plan_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Colours of the layers; heights shade from light to dark.
const QColor background(0xFB, 0xFB, 0xF7);
const QColor buildingLow(0xD8, 0xD8, 0xD8);
const QColor buildingHigh(0x70, 0x70, 0x78);
const QColor terrainLow(0xF3, 0xEB, 0xD8);
const QColor terrainHigh(0xC9, 0xB0, 0x80);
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

// Wheel notches: one notch zooms by this factor.
constexpr double zoomPerNotch = 1.25;
// A press that moves less than this is a click, not a drag.
constexpr double clickSlop_px = 4.0;
// How close the pointer must come to a point or a line to choose it.
constexpr double pickTolerance_px = 6.0;
// Receptors are drawn one by one only while they stay this far apart.
constexpr double receptorMinSpacing_px = 6.0;

QColor shade(const QColor &low, const QColor &high, double fraction)
{
    const double t = std::clamp(fraction, 0.0, 1.0);
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(low.red(), high.red()), mix(low.green(), high.green()),
                  mix(low.blue(), high.blue()), mix(low.alpha(), high.alpha()));
}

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

bool isSource(PlanKind kind)
{
    return kind == PlanKind::pointSource || kind == PlanKind::lineSource ||
           kind == PlanKind::areaSource || kind == PlanKind::facadeSource;
}

}  // namespace

SitePlanView::SitePlanView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgHelyszinrajz"));
    setMouseTracking(true);
    setMinimumSize(200, 150);
    setAutoFillBackground(false);
}

void SitePlanView::setPlan(std::shared_ptr<const SitePlan> plan)
{
    const bool elsewhere =
        !m_plan || !plan || !m_plan->bounds.intersects(plan->bounds.adjusted(-1, -1, 1, 1));
    m_plan = std::move(plan);
    m_highlighted.clear();
    emit highlightChanged();
    if (!m_fitted || elsewhere)
        fitToSite();
    update();
}

void SitePlanView::setHighlighted(const QVector<int> &elements)
{
    if (elements == m_highlighted)
        return;
    m_highlighted = elements;
    update();
    emit highlightChanged();
}

void SitePlanView::fitToSite()
{
    m_view.size_px = size();
    if (m_plan && !m_plan->bounds.isNull()) {
        m_view.fit(m_plan->bounds, 24.0);
        m_fitted = width() > 0 && height() > 0;
    }
    update();
}

void SitePlanView::panBy(QPointF delta_px)
{
    m_view.panBy(delta_px);
    update();
}

void SitePlanView::resizeEvent(QResizeEvent *)
{
    // The middle of the plan stays in the middle.
    m_view.size_px = size();
    if (!m_fitted)
        fitToSite();
}

int SitePlanView::elementUnder(QPointF point_px) const
{
    if (!m_plan)
        return -1;
    return elementAt(*m_plan, m_view.toWorld(point_px),
                     pickTolerance_px / m_view.pixelsPerMetre);
}

void SitePlanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background);
    if (!m_plan) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter,
                         QStringLiteral("Nincs megjeleníthető helyszínrajz."));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const SitePlan &plan = *m_plan;
    const double heightSpan = std::max(plan.maxHeight_m - plan.minHeight_m, 1e-9);
    auto heightFraction = [&](double value) { return (value - plan.minHeight_m) / heightSpan; };

    // World to screen: EOV Y grows northwards, the screen's y downwards.
    QTransform toScreen;
    toScreen.translate(m_view.size_px.width() / 2.0, m_view.size_px.height() / 2.0);
    toScreen.scale(m_view.pixelsPerMetre, -m_view.pixelsPerMetre);
    toScreen.translate(-m_view.centre_m.x(), -m_view.centre_m.y());
    const QRectF visible_m = toScreen.inverted().mapRect(QRectF(rect()));

    // The calculation radius around the chosen source, under everything:
    // the ground within that distance of any of its points.
    for (int index : m_highlighted) {
        const PlanElement &element = plan.elements.at(index);
        if (!isSource(element.kind) || plan.calcRadius_m <= 0 || element.points.isEmpty())
            continue;
        QPainterPath reach;
        if (element.points.size() == 1) {
            reach.addEllipse(element.points.first(), plan.calcRadius_m, plan.calcRadius_m);
        } else {
            QPainterPathStroker stroker;
            stroker.setWidth(2.0 * plan.calcRadius_m);
            stroker.setCapStyle(Qt::RoundCap);
            stroker.setJoinStyle(Qt::RoundJoin);
            const QPainterPath outline = worldPath(element);
            reach = stroker.createStroke(outline).united(element.closed ? outline : QPainterPath());
        }
        painter.save();
        painter.setTransform(toScreen);
        painter.setPen(cosmeticPen(highlightColour, 1.5, Qt::DashLine));
        painter.setBrush(radiusFill);
        painter.drawPath(reach);
        painter.restore();
    }

    if (plan.grid) {
        const PlanGrid &grid = *plan.grid;
        painter.save();
        painter.setTransform(toScreen);
        painter.setPen(cosmeticPen(gridColour, 1.2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(grid.extent);
        const double spacing_px = std::min(grid.dx_m, grid.dy_m) * m_view.pixelsPerMetre;
        const QRectF shown = grid.extent.intersected(visible_m);
        if (grid.dx_m > 0 && grid.dy_m > 0 && spacing_px >= receptorMinSpacing_px &&
            !shown.isEmpty()) {
            painter.setPen(cosmeticPen(gridColour, 2.0));
            const double x0 = grid.extent.left() +
                              std::ceil((shown.left() - grid.extent.left()) / grid.dx_m) * grid.dx_m;
            const double y0 = grid.extent.top() +
                              std::ceil((shown.top() - grid.extent.top()) / grid.dy_m) * grid.dy_m;
            QVector<QPointF> receptors;
            for (double y = y0; y <= shown.bottom() + 1e-9; y += grid.dy_m)
                for (double x = x0; x <= shown.right() + 1e-9; x += grid.dx_m)
                    receptors.append(QPointF(x, y));
            painter.drawPoints(receptors.constData(), int(receptors.size()));
        }
        painter.restore();
    }

    // Layers in the plan's drawing order; labels afterwards, on top.
    for (qsizetype i = 0; i < plan.elements.size(); ++i) {
        const PlanElement &element = plan.elements.at(i);
        const QPainterPath path = worldPath(element);
        if (element.points.size() > 1 && !path.boundingRect().intersects(visible_m) &&
            !path.boundingRect().contains(visible_m.center()))
            continue;
        painter.save();
        painter.setTransform(toScreen);
        switch (element.kind) {
        case PlanKind::terrain:
            painter.setPen(cosmeticPen(terrainHigh.darker(130), 1.0));
            painter.setBrush(shade(terrainLow, terrainHigh, heightFraction(element.value)));
            painter.drawPath(path);
            break;
        case PlanKind::building:
            painter.setPen(cosmeticPen(buildingHigh.darker(150), 1.0));
            painter.setBrush(shade(buildingLow, buildingHigh, heightFraction(element.value)));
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
            painter.setPen(element.barrier ? cosmeticPen(barrierColour, 4.0)
                                           : cosmeticPen(wallColour, 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            break;
        case PlanKind::sourceElement:
            painter.setPen(cosmeticPen(elementColour, 3.0));
            painter.drawPoint(element.points.isEmpty() ? QPointF() : element.points.first());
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
            if (element.points.size() == 1)
                painter.drawPoint(element.points.first());
            else
                painter.drawPath(path);
            break;
        case PlanKind::pointSource:
        case PlanKind::observationPoint:
            break;  // drawn at a fixed size below
        }
        painter.restore();

        if (element.points.isEmpty())
            continue;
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

    // The chosen elements drawn again, outlined.
    for (int index : m_highlighted) {
        const PlanElement &element = plan.elements.at(index);
        if (element.points.isEmpty())
            continue;
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(cosmeticPen(highlightColour, 3.0));
        if (element.points.size() == 1) {
            painter.drawEllipse(toScreen.map(element.points.first()), 10.0, 10.0);
        } else {
            painter.setTransform(toScreen);
            painter.drawPath(worldPath(element));
        }
        painter.restore();
    }

    // Ids of sources and observation points.
    QFont small = font();
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1.0));
    painter.setFont(small);
    for (const PlanElement &element : plan.elements) {
        if (element.points.isEmpty() || element.id.isEmpty())
            continue;
        if (!isSource(element.kind) && element.kind != PlanKind::observationPoint)
            continue;
        QPointF anchor = element.points.first();
        if (element.points.size() > 1) {
            QPointF sum;
            for (const QPointF &point : element.points)
                sum += point;
            anchor = sum / double(element.points.size());
        }
        const QPointF at = toScreen.map(anchor);
        if (!rect().contains(at.toPoint()))
            continue;
        painter.setPen(element.kind == PlanKind::observationPoint ? receiverColour
                                                                 : sourceColour.darker(140));
        painter.drawText(at + QPointF(8, -6), element.id);
    }

    drawOverlay(painter);
}

void SitePlanView::drawOverlay(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QFontMetrics metrics(font());

    // Scale bar, bottom left.
    const double length_m = scaleBarLength_m(m_view.pixelsPerMetre, 160.0);
    const double length_px = length_m * m_view.pixelsPerMetre;
    const QPointF start(14, height() - 18);
    painter.setPen(cosmeticPen(Qt::black, 2.0));
    painter.drawLine(start, start + QPointF(length_px, 0));
    painter.drawLine(start, start + QPointF(0, -6));
    painter.drawLine(start + QPointF(length_px, 0), start + QPointF(length_px, -6));
    const QString label = length_m >= 1000 ? QStringLiteral("%1 km").arg(length_m / 1000.0)
                                           : QStringLiteral("%1 m").arg(length_m);
    painter.drawText(start + QPointF(length_px / 2 - metrics.horizontalAdvance(label) / 2.0, -8),
                     label);

    // North arrow, top right.
    const QPointF tip(width() - 26, 14);
    const QPointF arrow[] = {tip, tip + QPointF(8, 24), tip + QPointF(0, 18), tip + QPointF(-8, 24)};
    painter.setPen(cosmeticPen(Qt::black, 1.0));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, 4);
    painter.drawText(QRectF(tip.x() - 10, tip.y() + 26, 20, 16), Qt::AlignCenter,
                     QStringLiteral("É"));
}

void SitePlanView::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    m_view.size_px = size();
    m_view.zoomAround(event->position(), std::pow(zoomPerNotch, notches));
    update();
    event->accept();
}

void SitePlanView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    m_lastDrag = event->position();
    m_dragging = false;
}

void SitePlanView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (m_pressAt && (event->buttons() & Qt::LeftButton)) {
        if (!m_dragging && QLineF(*m_pressAt, at).length() > clickSlop_px)
            m_dragging = true;
        if (m_dragging) {
            panBy(at - m_lastDrag);
            m_lastDrag = at;
        }
    }
    m_pointer = m_view.toWorld(at);
    emit pointerMoved();
    if (m_dragging)
        return;
    const int under = elementUnder(at);
    if (under >= 0)
        QToolTip::showText(event->globalPosition().toPoint(),
                           planElementSummary(m_plan->elements.at(under)), this);
    else
        QToolTip::hideText();
}

void SitePlanView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    const bool click = !m_dragging;
    m_pressAt.reset();
    m_dragging = false;
    if (!click)
        return;
    const int under = elementUnder(event->position());
    if (under < 0)
        return;
    setHighlighted({under});
    emit elementActivated(under);
}

void SitePlanView::leaveEvent(QEvent *)
{
    m_pointer.reset();
    emit pointerMoved();
}
