// The noise map: the grid run's levels in the 5 dB band colours, contour
// lines at the contouring's levels, the site's layers of the input the
// results were made from, and the observation points with their levels.
// One drawing for the map tab, the exported pictures and the map program
// that works without a window.
#pragma once

#include <QImage>
#include <QPageSize>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

#include "core/grid_raster.h"
#include "core/observation_levels.h"
#include "core/plan_viewport.h"
#include "core/site_plan.h"
#include "render/plan_painter.h"

class QPainter;

struct NoiseMapContent {
    // The site's layers; null draws the levels alone.
    std::shared_ptr<const SitePlan> plan;
    GridRaster raster;
    QVector<ObservationLevel> receivers;
    QVector<double> contourLevels;
    // "Zajtérkép: gyor-ipartelep, 4 m magasságban"
    QString title;
    // velora4-draft's approximate levels: the legend's heading says so,
    // on screen and in every export.
    bool draft = false;
};

struct MapLayers {
    bool bands = true;
    bool contours = true;
    bool receiverLevels = true;
    PlanLayers plan = siteOnMap();

    // Over the bands: outlines and sources, no terrain fill or receptors.
    static PlanLayers siteOnMap()
    {
        PlanLayers layers;
        layers.terrain = false;
        layers.vegetation = false;
        layers.grid = false;
        return layers;
    }
};

class NoiseMapPicture {
public:
    // Prepares what every picture reuses: the band image (one pixel per
    // receptor) and the contour lines.
    explicit NoiseMapPicture(NoiseMapContent content);

    const NoiseMapContent &content() const { return m_content; }
    // A report's own title.
    void setTitle(const QString &title) { m_content.title = title; }
    // The grid's cells and the site together.
    QRectF bounds_m() const;

    // The map in `view`: bands, contours, site, observation points.
    void paintMap(QPainter &painter, const PlanViewport &view, const MapLayers &layers) const;
    // The band legend with its top left corner at `at`; its size in pixels.
    QSizeF paintLegend(QPainter &painter, QPointF at) const;
    // The legend's heading: "LAeq [dB]", marked for a draft.
    QString legendHeading() const;
    // The legend's size as `painter` would draw it.
    QSizeF legendSize(QPainter &painter) const;

private:
    QSizeF layoutLegend(QPainter &painter, QPointF at, bool draw) const;

    NoiseMapContent m_content;
    QImage m_bands;
    QVector<QPainterPath> m_contours;
};

// What part of the map a page shows.
struct MapFrame {
    // The part of the site to show (EOV metres); the whole map when empty.
    QRectF area_m;
    // 1:N on paper: the area's centre in the middle of the map. Fitted to
    // the page when none.
    std::optional<double> scaleDenominator;
};

// The part of `room` a map of `map_m` (metres) is fitted into, `margin_px`
// inside it, beside a legend that takes `legend` in a corner of the room:
// the strip beside the legend while it keeps at least half the room's
// width, else that strip or the one below (above) the legend, whichever
// shows the map larger. The legend never covers the fitted map; only a
// legend that leaves no strip at all leaves the whole room to the map.
QRectF mapRoomBesideLegend(const QRectF &room, const QRectF &legend, const QSizeF &map_m, double margin_px);

// A page for a report: the title, the map filling the rest of `page` as
// `frame` says (1:N on a device of `dotsPerMetre`), the legend, a scale bar
// and a north arrow.
void paintMapPage(QPainter &painter, const QRectF &page, const NoiseMapPicture &picture,
                  const MapLayers &layers, const MapFrame &frame, double dotsPerMetre);

// The page as a PNG picture of `size_px` at `dotsPerInch` (which a 1:N
// scale refers to, and which the file records). An empty string when
// written, else the reason; a failed export leaves no file and an earlier
// one whole.
QString saveMapPng(const QString &path, QSize size_px, double dotsPerInch,
                   const NoiseMapPicture &picture, const MapLayers &layers, const MapFrame &frame);
// The page as a one-page PDF on `paper`, landscape.
QString saveMapPdf(const QString &path, QPageSize::PageSizeId paper,
                   const NoiseMapPicture &picture, const MapLayers &layers, const MapFrame &frame);
