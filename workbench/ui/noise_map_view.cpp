#include "ui/noise_map_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include <cmath>

#include "render/plan_painter.h"

namespace {

// One wheel notch zooms by this factor, as on the site plan.
constexpr double zoomPerNotch = 1.25;
constexpr double fitMargin_px = 24.0;
const QColor legendPaper(255, 255, 255, 225);

}  // namespace

NoiseMapView::NoiseMapView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZajterkepView"));
    setMouseTracking(true);
    setMinimumSize(200, 150);
}

void NoiseMapView::setPicture(std::shared_ptr<const NoiseMapPicture> picture)
{
    const bool elsewhere = !m_picture || !picture ||
                           m_picture->content().raster.extent() != picture->content().raster.extent();
    m_picture = std::move(picture);
    if (!m_fitted || elsewhere)
        fitToMap();
    update();
}

void NoiseMapView::clearPicture()
{
    m_picture.reset();
    m_fitted = false;
    update();
}

void NoiseMapView::setLayers(const MapLayers &layers)
{
    m_layers = layers;
    update();
}

void NoiseMapView::fitToMap()
{
    m_view.size_px = size();
    if (m_picture && !m_picture->bounds_m().isNull()) {
        // The map goes into the room beside the legend's sheet, or below it
        // in a narrow view, so that no band lies hidden under it.
        const QRectF whole(QPointF(0, 0), QSizeF(size()));
        const QRectF sheet = legendSheet_px();
        const QRectF legend = sheet.isEmpty() ? sheet : QRectF(whole.topLeft(), sheet.bottomRight());
        const QRectF room = mapRoomBesideLegend(whole, legend, m_picture->bounds_m().size(), fitMargin_px);
        m_view.size_px = room.size();
        m_view.fit(m_picture->bounds_m(), fitMargin_px);
        m_view.size_px = size();
        m_view.panBy(room.center() - whole.center());
        m_fitted = width() > 0 && height() > 0;
        m_followsSize = true;
    }
    update();
}

QRectF NoiseMapView::legendSheet_px() const
{
    // Measured as paintEvent will draw it: the view's font at its resolution.
    QPixmap measure(1, 1);
    QPainter painter(&measure);
    painter.setFont(font());
    return legendSheet_px(painter);
}

QRectF NoiseMapView::legendSheet_px(QPainter &painter) const
{
    if (!m_picture || !m_layers.bands)
        return {};
    return QRectF(QPointF(10, 10), m_picture->legendSize(painter) + QSizeF(16, 12));
}

void NoiseMapView::panBy(QPointF delta_px)
{
    m_followsSize = false;
    m_view.panBy(delta_px);
    update();
}

QRectF NoiseMapView::visibleArea_m() const
{
    return QRectF(m_view.toWorld(QPointF(0, height())), m_view.toWorld(QPointF(width(), 0)))
        .normalized();
}

void NoiseMapView::resizeEvent(QResizeEvent *)
{
    // A fitted map stays fitted (the tab is laid out after the map came);
    // once the user has moved it, its middle stays in the middle.
    m_view.size_px = size();
    if (!m_fitted || m_followsSize)
        fitToMap();
}

void NoiseMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_picture) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nincs megjeleníthető zajtérkép."));
        return;
    }
    m_picture->paintMap(painter, m_view, m_layers);
    paintScaleBar(painter, m_view, QPointF(14, height() - 18), 160.0);
    paintNorthArrow(painter, QPointF(width() - 26, 14));
    if (!m_layers.bands)
        return;
    // The legend on a sheet of its own in the top left corner, so that the
    // bands a moved map slides under it stay readable beside it.
    const QRectF sheet = legendSheet_px(painter);
    painter.fillRect(sheet, legendPaper);
    m_picture->paintLegend(painter, sheet.topLeft() + QPointF(8, 6));
}

void NoiseMapView::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    m_view.size_px = size();
    m_followsSize = false;
    m_view.zoomAround(event->position(), std::pow(zoomPerNotch, notches));
    update();
    event->accept();
}

void NoiseMapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_lastDrag = event->position();
}

void NoiseMapView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (m_lastDrag && (event->buttons() & Qt::LeftButton)) {
        panBy(at - *m_lastDrag);
        m_lastDrag = at;
    }
    m_pointer = m_view.toWorld(at);
    emit pointerMoved();
}

void NoiseMapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_lastDrag.reset();
}

void NoiseMapView::leaveEvent(QEvent *)
{
    m_pointer.reset();
    emit pointerMoved();
}
