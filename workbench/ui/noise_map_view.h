// The noise map on its tab: the grid run's bands, contour lines, the site and
// the observation points' levels, with a legend, a scale bar and a north
// arrow. Wheel zooms around the pointer, a drag pans; the picture is drawn
// straight from the prepared map, a few milliseconds even for a town.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

#include "core/plan_viewport.h"
#include "render/noise_map_picture.h"

class NoiseMapView : public QWidget {
    Q_OBJECT

public:
    explicit NoiseMapView(QWidget *parent = nullptr);

    // A new map. The first one (and one of another area) is fitted into
    // view; a map of the same grid keeps the user's zoom and position.
    void setPicture(std::shared_ptr<const NoiseMapPicture> picture);
    const NoiseMapPicture *picture() const { return m_picture.get(); }
    std::shared_ptr<const NoiseMapPicture> sharedPicture() const { return m_picture; }
    void clearPicture();

    void setLayers(const MapLayers &layers);
    const MapLayers &layers() const { return m_layers; }

    // The whole map in view, beside the legend's sheet when there is room.
    void fitToMap();
    // Where the legend's sheet lies on the view; empty without the bands.
    QRectF legendSheet_px() const;
    // Moves the map by `delta_px`, as a drag does.
    void panBy(QPointF delta_px);
    const PlanViewport &viewport() const { return m_view; }
    // The EOV point under the pointer, while it is over the map.
    std::optional<QPointF> pointer_m() const { return m_pointer; }
    // The part of the site in view, for an export of what is shown.
    QRectF visibleArea_m() const;

signals:
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF legendSheet_px(QPainter &painter) const;

    std::shared_ptr<const NoiseMapPicture> m_picture;
    MapLayers m_layers;
    PlanViewport m_view;
    bool m_fitted = false;
    // Fitted, and not moved since: a new size fits the map again.
    bool m_followsSize = false;
    std::optional<QPointF> m_pointer;
    std::optional<QPointF> m_lastDrag;
};
