/*
 * Shows a shared SitePlan through a PlanViewport that maps EOV metres to pixels, and draws the
 * highlighted elements marked. The wheel zooms, and a left press becomes a drag pan only after it
 * moves past a small slop; otherwise its release is a click that chooses the element under it.
 * Each move records the pointer's world position and shows a tooltip for the element under it.
 * Each change is announced by signal.
 */
#include "ui/site_plan_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "render/plan_painter.h"

namespace {

// E.g. two notches zoom by 1.25² = 1.5625, and one notch back by 0.8. At 2 px per metre, the 6 px
// pick tolerance becomes 3 m.
const QColor background(0xFB, 0xFB, 0xF7);
// Wheel notches: one notch zooms by this factor.
constexpr double zoomPerNotch = 1.25;
// A press that moves less than this is a click, not a drag.
constexpr double clickSlop_px = 4.0;
// How close the pointer must come to a point or a line to choose it.
constexpr double pickTolerance_px = 6.0;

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
    // The plan counts as another site when either plan is missing or their bounds do not meet,
    // even after widening by one unit on every side.
    const bool elsewhere =
        !m_plan || !plan || !m_plan->bounds.intersects(plan->bounds.adjusted(-1, -1, 1, 1));
    m_plan = std::move(plan);
    // Indices of the old plan mean nothing in the new one, so the highlight is dropped.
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
        // A fit done before the widget has a size is not counted, so the next resize fits again.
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
    // Until a fit has really taken, each resize fits the plan again.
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
    paintPlan(painter, *m_plan, m_view, PlanLayers{}, m_highlighted);
    paintScaleBar(painter, m_view, QPointF(14, height() - 18), 160.0);
    paintNorthArrow(painter, QPointF(width() - 26, 14));
}

void SitePlanView::wheelEvent(QWheelEvent *event)
{
    // Wheel deltas come in units of 120 per notch, so small touchpad steps give fractional
    // notches. A purely sideways scroll does nothing.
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
        // The press becomes a drag once the pointer is more than 4 px from where it started. From
        // then on, each move pans by its step since the last one.
        if (!m_dragging && QLineF(*m_pressAt, at).length() > clickSlop_px)
            m_dragging = true;
        if (m_dragging) {
            panBy(at - m_lastDrag);
            m_lastDrag = at;
        }
    }
    m_pointer = m_view.toWorld(at);
    emit pointerMoved();
    // No tooltip is shown while dragging.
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
    // A release without a left press here, such as one begun outside the widget, is ignored.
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
    // A click on empty space leaves the highlight as it was.
    setHighlighted({under});
    emit elementActivated(under);
}

void SitePlanView::leaveEvent(QEvent *)
{
    // Clearing the pointer lets the coordinate label empty itself.
    m_pointer.reset();
    emit pointerMoved();
}
