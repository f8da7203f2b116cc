/*
 * Builds the noise map picture once and paints it onto any device. The constructor turns the grid
 * raster into a band image and one painter path per contour level. paintMap then draws bands,
 * contours, the site (through paintPlan) and labelled observation points under the plan's north-up
 * transform. paintMapPage lays out a whole page from the title, a map strip chosen by
 * mapRoomBesideLegend, the scale bar, the north arrow and the legend. saveMapPng and saveMapPdf
 * render that page into a temporary file, which commitTemporary then moves onto the target path.
 * legendSize and paintLegend both go through layoutLegend, so the size measured for layout is the
 * size that is drawn.
 */
#include "render/noise_map_picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

#include "core/band_colour.h"
#include "core/contour_lines.h"
#include "core/map_level.h"

namespace {

// The exact length of an inch in metres, for turning dots per inch into the dots per metre that
// QImage and the page scale use.
constexpr double metresPerInch = 0.0254;
// Pages are laid out in units of the screen's usual 1/96 inch, in which the
// map's lines and marks are sized.
constexpr double pageDotsPerInch = 96.0;

void setDotsPerInch(QImage &image, double dotsPerInch)
{
    // At the page's 96 dpi this gives 96 / 0.0254 = 3779.5, which rounds to 3780 dots per metre.
    const int dotsPerMetre = int(std::lround(dotsPerInch / metresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
}

const QColor contourColour(0x20, 0x20, 0x20);
// The same blue as the observation point triangles that plan_painter draws, so a label matches its
// marker.
const QColor receiverColour(0x1F, 0x4E, 0xA8);

// The 5 dB classes of the legend: below 35, 35-40 ... 80-85, from 85.
constexpr double legendLowest_db = 35.0;
// With these three values the loop in layoutLegend makes ten closed classes, 35–40 to 80–85. With
// the two open ends that gives twelve legend rows.
constexpr double legendHighest_db = 85.0;
constexpr double legendStep_db = 5.0;

// Opaque, so the band image's only transparent pixels are those without a level.
QColor colourOf(double level_db)
{
    const BandColour band = bandColour(level_db);
    return QColor(band.red, band.green, band.blue);
}

QString decibels(double value, int decimals)
{
    // The Hungarian locale writes a decimal comma, so 52.3 with one decimal reads "52,3".
    return QLocale(QLocale::Hungarian).toString(value, 'f', decimals);
}

// The bands as a picture of the grid's extent, the southern row first:
// drawn into the extent under the plan's north-up transform, the image's
// first row lands at the smallest y. Each pixel takes the level the cursor
// would read there, so band edges run between receptors as the contour
// lines do, not along the receptors' cells. Pixels without a level stay
// transparent. A few pixels per receptor on small grids; one on town-sized
// ones, so the picture stays a few million pixels at most.
QImage bandImage(const GridRaster &raster)
{
    // perReceptor is sqrt(4e6 / receptors), clamped to 1..8. A 100 × 100 grid gives sqrt(400) =
    // 20, clamped to 8, for an 800 × 800 image. A 1000 × 1000 grid gives 2, for 2000 × 2000
    // pixels.
    constexpr double mostPixels = 4.0e6;
    constexpr int mostPixelsPerReceptor = 8;
    // std::max with 1 keeps the division finite for an empty raster.
    const double receptors = double(raster.columns) * double(raster.rows);
    const int perReceptor =
        std::clamp(int(std::sqrt(mostPixels / std::max(receptors, 1.0))), 1, mostPixelsPerReceptor);
    const int width = raster.columns * perReceptor;
    const int height = raster.rows * perReceptor;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRectF extent = raster.extent();
    // The metres one pixel covers. Each pixel samples the level at its centre, hence the +0.5
    // below.
    const double pixelWidth_m = extent.width() / width;
    const double pixelHeight_m = extent.height() / height;
    for (int y = 0; y < height; ++y) {
        // Format_ARGB32 stores one 32-bit QRgb per pixel, so the scan line can be written as an
        // array of QRgb.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Row y grows with y_m from extent.top(), the smallest y of the extent. That is why the
        // image's first row is the southern one.
        const double y_m = extent.top() + (y + 0.5) * pixelHeight_m;
        for (int x = 0; x < width; ++x) {
            const std::optional<double> level =
                levelAt(raster, nullptr, QPointF(extent.left() + (x + 0.5) * pixelWidth_m, y_m));
            // When levelAt gives no level, the pixel keeps the transparent fill.
            if (level)
                line[x] = colourOf(*level).rgba();
        }
    }
    return image;
}

// A label box of `size` beside the point at `at_px`: below right, above
// right, below left or above left, whichever first misses the labels placed
// before it; below right when none does. Points a few metres apart (the
// houses along a road) then keep every level readable.
QRectF freePlaceFor(QSizeF size, QPointF at_px, const QVector<QRectF> &placed)
{
    // The vertical offset is 0.8 of the horizontal one. Every candidate box keeps this gap from
    // the point, so the label never covers the marker.
    constexpr double gap_px = 7.0;
    const QPointF corners[] = {
        at_px + QPointF(gap_px, gap_px * 0.8),
        at_px + QPointF(gap_px, -gap_px * 0.8 - size.height()),
        at_px + QPointF(-gap_px - size.width(), gap_px * 0.8),
        at_px + QPointF(-gap_px - size.width(), -gap_px * 0.8 - size.height()),
    };
    // Candidates are tried in the order listed, each against every label placed so far. A map of n
    // points therefore costs about n² intersection tests.
    for (const QPointF &corner : corners) {
        const QRectF box(corner, size);
        if (std::none_of(placed.begin(), placed.end(),
                         [&](const QRectF &other) { return other.intersects(box); }))
            return box;
    }
    // When all four corners collide, the label goes below right and overlaps.
    return QRectF(corners[0], size);
}

// A cosmetic pen keeps its width in device pixels even under the painter's metre transform.
QPen cosmeticPen(const QColor &colour, double width_px)
{
    QPen pen(colour, width_px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    return pen;
}

// Writes through a temporary name, so that a failed export leaves no half
// picture and an earlier one stays whole.
QString commitTemporary(const QString &temporary, const QString &path)
{
    // QFile::rename does not replace an existing file, so the target is removed first. On either
    // failure the temporary is deleted, and the returned message names the target.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(temporary);
        return QStringLiteral("A korábbi fájl nem írható felül: %1").arg(QDir::toNativeSeparators(path));
    }
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        return QStringLiteral("A fájl nem írható: %1").arg(QDir::toNativeSeparators(path));
    }
    // An empty string tells callers the file was written.
    return {};
}

}  // namespace

NoiseMapPicture::NoiseMapPicture(NoiseMapContent content) : m_content(std::move(content))
{
    // An empty raster leaves m_bands null, and paintMap then skips the band layer.
    if (m_content.raster.columns > 0 && m_content.raster.rows > 0)
        m_bands = bandImage(m_content.raster);
    // Each level gets exactly one path, in the order of contourLevels, even when no line was found
    // at that level.
    for (double level : m_content.contourLevels) {
        QPainterPath path;
        for (const QVector<QPointF> &line : contourLines(m_content.raster, level)) {
            // A line of fewer than two points would add only a moveTo, which draws nothing.
            if (line.size() < 2)
                continue;
            path.moveTo(line.first());
            for (qsizetype i = 1; i < line.size(); ++i)
                path.lineTo(line.at(i));
        }
        m_contours.append(path);
    }
}

QRectF NoiseMapPicture::bounds_m() const
{
    // The union of the grid's extent and the site's bounds. When the raster has no extent, the
    // site's bounds are used alone.
    QRectF bounds = m_content.raster.extent();
    if (m_content.plan && !m_content.plan->bounds.isNull())
        bounds = bounds.isNull() ? m_content.plan->bounds : bounds.united(m_content.plan->bounds);
    return bounds;
}

void NoiseMapPicture::paintMap(QPainter &painter, const PlanViewport &view,
                               const MapLayers &layers) const
{
    // Maps plan metres to view pixels with y flipped, so north points up.
    const QTransform toScreen = planToScreen(view);
    if (layers.bands && !m_bands.isNull()) {
        painter.save();
        // Combined with the painter's current transform, so the map lands wherever paintMapPage
        // has translated it.
        painter.setTransform(toScreen, true);
        // Without smoothing, each band pixel stays one flat colour instead of blending into the
        // next band's colour.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The image is drawn into the extent in metres. The flipped y axis puts its first,
        // southern row at the bottom of the screen.
        painter.drawImage(m_content.raster.extent(), m_bands);
        painter.restore();
    }
    if (layers.contours) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(toScreen, true);
        painter.setPen(cosmeticPen(contourColour, 0.8));
        painter.setBrush(Qt::NoBrush);
        for (const QPainterPath &path : m_contours)
            painter.drawPath(path);
        painter.restore();
    }
    // The site is drawn over the bands and contours, and the receiver labels come last, on top of
    // everything.
    if (m_content.plan)
        paintPlan(painter, *m_content.plan, view, layers.plan);
    if (!layers.receiverLevels)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    // Measured on the painter's device, so label boxes fit the text on a PDF or a high-resolution
    // picture as well as on screen.
    const QFontMetricsF metrics(bold, painter.device());
    QVector<QRectF> placed;
    // Receivers are labelled in list order, so earlier ones get first choice of a free corner.
    for (const ObservationLevel &receiver : m_content.receivers) {
        const QString text = receiver.level_db
                                 ? QStringLiteral("%1 %2 dB").arg(receiver.id, decibels(*receiver.level_db, 1))
                                 : QStringLiteral("%1 nincs szint").arg(receiver.id);
        // The box adds 8 px across and 2 px down to the text's size.
        const QSizeF size(metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
        // Only the anchor goes through toScreen. The box itself is drawn untransformed, so labels
        // keep their pixel size at any zoom.
        const QRectF box = freePlaceFor(size, toScreen.map(receiver.position_m), placed);
        placed.append(box);
        painter.setPen(cosmeticPen(receiverColour, 1.0));
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    painter.restore();
}

QSizeF NoiseMapPicture::paintLegend(QPainter &painter, QPointF at) const
{
    return layoutLegend(painter, at, true);
}

QSizeF NoiseMapPicture::legendSize(QPainter &painter) const
{
    return layoutLegend(painter, QPointF(), false);
}

QString NoiseMapPicture::legendHeading() const
{
    return m_content.draft ? QStringLiteral("LAeq [dB] – VÁZLAT") : QStringLiteral("LAeq [dB]");
}

QSizeF NoiseMapPicture::layoutLegend(QPainter &painter, QPointF at, bool draw) const
{
    // Measured on the device drawn on: a PDF or a picture of its own
    // resolution sets its text at another size than the screen does.
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Each row is the text height plus 4. The swatch is 1.6 times as wide as it is high.
    const double rowHeight = metrics.height() + 4;
    const double swatch = rowHeight - 4;
    QStringList labels;
    QVector<double> levels;
    labels << QStringLiteral("< %1").arg(decibels(legendLowest_db, 0));
    // Each class is coloured by a level that lies inside it: 34 for "< 35", the lower bound for
    // each closed class, and 85 for "≥ 85".
    levels << legendLowest_db - 1;
    for (double low = legendLowest_db; low < legendHighest_db; low += legendStep_db) {
        labels << QStringLiteral("%1 – %2").arg(decibels(low, 0), decibels(low + legendStep_db, 0));
        levels << low;
    }
    labels << QStringLiteral("≥ %1").arg(decibels(legendHighest_db, 0));
    levels << legendHighest_db;

    const QString heading = legendHeading();
    double width = metrics.horizontalAdvance(heading);
    for (const QString &label : labels)
        width = std::max(width, swatch * 1.6 + 6 + metrics.horizontalAdvance(label));
    // Returns the same size a drawing would: one row per label plus one for the heading, 13 rows
    // with the constants above.
    if (!draw)
        return QSizeF(width, rowHeight * double(labels.size() + 1));

    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(at + QPointF(0, metrics.ascent()), heading);
    // Loudest on top, as a scale reads.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // Rows run from the last label down to the first, so the loudest class sits directly under
        // the heading.
        const qsizetype index = labels.size() - 1 - i;
        // The heading takes row 0, so the classes start at row 1.
        const QPointF row = at + QPointF(0, rowHeight * double(i + 1));
        painter.setBrush(colourOf(levels.at(index)));
        painter.setPen(QPen(Qt::black, 0.5));
        painter.drawRect(QRectF(row + QPointF(0, 2), QSizeF(swatch * 1.6, swatch)));
        painter.setPen(Qt::black);
        painter.drawText(row + QPointF(swatch * 1.6 + 6, metrics.ascent() + 2), labels.at(index));
    }
    painter.restore();
    return QSizeF(width, rowHeight * double(labels.size() + 1));
}

QRectF mapRoomBesideLegend(const QRectF &room, const QRectF &legend, const QSizeF &map_m, double margin_px)
{
    // An empty legend leaves the whole room to the map.
    if (legend.isEmpty())
        return room;
    // Which corner the legend sits in is read from where its centre lies relative to the room's
    // centre.
    const bool legendLeft = legend.center().x() < room.center().x();
    const bool legendTop = legend.center().y() < room.center().y();
    // The beside strip is right of a left legend or left of a right one, and runs the full height
    // of the room. The below strip runs the full width, under a top legend or above a bottom one.
    const QRectF beside = legendLeft ? QRectF(QPointF(legend.right(), room.top()), room.bottomRight())
                                     : QRectF(room.topLeft(), QPointF(legend.left(), room.bottom()));
    const QRectF below = legendTop ? QRectF(QPointF(room.left(), legend.bottom()), room.bottomRight())
                                   : QRectF(room.topLeft(), QPointF(room.right(), legend.top()));
    // The beside strip wins outright while it keeps at least half the width. In a 1000 px room, a
    // 200 px legend leaves 800 px, so the scales are never compared.
    if (beside.width() >= room.width() / 2.0)
        return beside;
    // Pixels a metre of the map fitted into `strip`, as PlanViewport fits it.
    const auto scale = [&](const QRectF &strip) {
        // A strip with no width or height scores 0, so the other strip wins.
        if (!(strip.width() > 0.0 && strip.height() > 0.0))
            return 0.0;
        // The margin comes off both sides, with at least 1 px left so the division stays finite.
        const double free_w = std::max(strip.width() - 2.0 * margin_px, 1.0);
        const double free_h = std::max(strip.height() - 2.0 * margin_px, 1.0);
        // Without a map size, the strip's shorter side stands in for the fitted scale.
        double fitted = std::min(free_w, free_h);
        if (map_m.width() > 0.0 && map_m.height() > 0.0)
            fitted = std::min(free_w / map_m.width(), free_h / map_m.height());
        else if (map_m.width() > 0.0)
            fitted = free_w / map_m.width();
        else if (map_m.height() > 0.0)
            fitted = free_h / map_m.height();
        return fitted;
    };
    const double besideScale = scale(beside);
    const double belowScale = scale(below);
    if (besideScale <= 0.0 && belowScale <= 0.0)
        return room;
    // On a tie the beside strip is taken.
    return besideScale >= belowScale ? beside : below;
}

void paintMapPage(QPainter &painter, const QRectF &page, const NoiseMapPicture &picture,
                  const MapLayers &layers, const MapFrame &frame, double dotsPerMetre)
{
    painter.save();
    painter.fillRect(page, Qt::white);
    QFont titleFont = painter.font();
    titleFont.setBold(true);
    // The title is bold at 1.4 times the painter's point size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    // The margin is at least 8 px, or 1.5% of the page width. A 1123 px wide page gives 16.8 px.
    const double margin = std::max(8.0, page.width() * 0.015);
    painter.setFont(titleFont);
    const QFontMetricsF titleMetrics(titleFont, painter.device());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(page.left() + margin, page.top() + margin, page.width() - 2 * margin,
                            titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, picture.content().title);
    painter.restore();

    // 1:N on paper, or 0 for a map fitted to the page.
    const double scaleDenominator = std::max(frame.scaleDenominator.value_or(0.0), 0.0);
    // An empty frame area shows everything bounds_m covers.
    const QRectF area_m = frame.area_m.isEmpty() ? picture.bounds_m() : frame.area_m;

    // The legend (with the scale under it) in the top right corner, the map
    // beside it, or below it on a page too narrow for both side by side.
    const QSizeF legend = picture.legendSize(painter);
    // Under the legend, 30 px is reserved for the "M = 1 : N" line, which is drawn 24 px below the
    // legend.
    const double scaleLine = scaleDenominator > 0 ? 30.0 : 0.0;
    const double top = page.top() + 2 * margin + titleMetrics.height();
    const QRectF room(page.left() + margin, top, page.width() - 2 * margin, page.bottom() - margin - top);
    // The legend block is placed at the room's top right and includes a margin to its left and
    // below it. That margin is the gap the map keeps from the legend.
    const QRectF legendBlock(room.right() - legend.width() - margin, room.top(), legend.width() + margin,
                             legend.height() + scaleLine + margin);
    // The margin of 8 is the one view.fit uses below, so the strip chosen is the one where the
    // fitted map really comes out larger.
    const QRectF mapArea = mapRoomBesideLegend(room, legendBlock, area_m.size(), 8.0);
    const QPointF legendAt(legendBlock.left() + margin, legendBlock.top());
    PlanViewport view;
    view.size_px = mapArea.size();
    if (scaleDenominator > 0) {
        // Device dots per metre over N. At 96 dpi and 1:1000, 3779.5 / 1000 ≈ 3.78 px per site
        // metre.
        view.pixelsPerMetre = dotsPerMetre / scaleDenominator;
        view.centre_m = area_m.center();
    } else {
        view.fit(area_m, 8.0);
    }

    painter.save();
    // A map at a fixed scale can reach beyond its area, so it is clipped to that area.
    painter.setClipRect(mapArea);
    // Translating to the area's corner makes the view's pixel coordinates start there. paintMap
    // composes its own transform onto this translation.
    painter.translate(mapArea.topLeft());
    picture.paintMap(painter, view, layers);
    // The scale bar sits at the bottom left and is at most a quarter of the map's width. The north
    // arrow's tip sits 24 px from the top right corner.
    paintScaleBar(painter, view, QPointF(10, mapArea.height() - 14), mapArea.width() / 4);
    paintNorthArrow(painter, QPointF(mapArea.width() - 24, 10));
    painter.restore();
    painter.save();
    painter.setPen(QPen(Qt::black, 0.8));
    // The frame is drawn after the clip is restored, so its line is not cut in half.
    painter.drawRect(mapArea);
    painter.restore();

    painter.save();
    picture.paintLegend(painter, legendAt);
    if (scaleDenominator > 0) {
        painter.setPen(Qt::black);
        painter.drawText(legendAt + QPointF(0.0, legend.height() + 24),
                         QStringLiteral("M = 1 : %1").arg(QLocale(QLocale::Hungarian)
                                                              .toString(scaleDenominator, 'f', 0)));
    }
    painter.restore();
}

QString saveMapPng(const QString &path, QSize size_px, double dotsPerInch,
                   const NoiseMapPicture &picture, const MapLayers &layers, const MapFrame &frame)
{
    // A size too large to allocate gives a null image, which is reported instead of painted.
    QImage image(size_px, QImage::Format_ARGB32);
    if (image.isNull())
        return QStringLiteral("A kép mérete túl nagy: %1 × %2 képpont")
            .arg(size_px.width())
            .arg(size_px.height());
    // Laid out at the page's own resolution, so that text, lines and the
    // legend keep their size on paper whatever the picture's resolution.
    setDotsPerInch(image, pageDotsPerInch);
    image.fill(Qt::white);
    {
        // At 300 dpi the zoom is 3.125, so a 3508 px wide picture lays out a page 1122.6 units
        // wide.
        const double zoom = dotsPerInch / pageDotsPerInch;
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        // The scale is computed at page resolution because the zoom already turns page units into
        // the picture's pixels.
        paintMapPage(painter, QRectF(QPointF(), QSizeF(size_px) / zoom), picture, layers, frame,
                     pageDotsPerInch / metresPerInch);
    }
    // Only now does the file record the real resolution, which a 1:N scale refers to.
    setDotsPerInch(image, dotsPerInch);
    const QString temporary = path + QStringLiteral(".tmp");
    if (!image.save(temporary, "PNG")) {
        QFile::remove(temporary);
        return QStringLiteral("A kép nem írható: %1").arg(QDir::toNativeSeparators(path));
    }
    return commitTemporary(temporary, path);
}

QString saveMapPdf(const QString &path, QPageSize::PageSizeId paper,
                   const NoiseMapPicture &picture, const MapLayers &layers, const MapFrame &frame)
{
    const QString temporary = path + QStringLiteral(".tmp");
    {
        QPdfWriter writer(temporary);
        // The resolution equals pageDotsPerInch, so the PDF's page units match those the map's
        // lines and marks are sized in.
        writer.setResolution(int(pageDotsPerInch));
        // Landscape, with 10 mm margins on every side.
        writer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setTitle(picture.content().title);
        QPainter painter;
        if (!painter.begin(&writer)) {
            QFile::remove(temporary);
            return QStringLiteral("A PDF nem írható: %1").arg(QDir::toNativeSeparators(path));
        }
        // The paint rectangle in device pixels at that resolution. The page is passed from the
        // origin with this size, as the painter draws within the margins.
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        paintMapPage(painter, QRectF(QPointF(), page.size()), picture, layers, frame,
                     writer.resolution() / metresPerInch);
        painter.end();
    }
    // An empty file is treated as a failed export and removed.
    if (QFileInfo(temporary).size() == 0) {
        QFile::remove(temporary);
        return QStringLiteral("A PDF nem írható: %1").arg(QDir::toNativeSeparators(path));
    }
    return commitTemporary(temporary, path);
}
