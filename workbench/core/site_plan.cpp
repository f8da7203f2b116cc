/*
 * Builds a SitePlan from the engine's prepared Model as one flat list of PlanElements in drawing
 * order: terrain, buildings, vegetation, reflectors, walls, source elements, sources, then
 * observation points. Each element records the input file and line it came from. The plan also
 * gets the height range, the receptor grid and the bounds of everything. Source elements refer to
 * their parent by index into the same list, so the indices of sources are worked out before any
 * element is appended. elementAt and elementsOnLine then look elements up by map position or by
 * input line, and planElementSummary describes one for display.
 */
#include "core/site_plan.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/cp1250.h"
#include "model/model.hpp"
#include "model/operating_ratio.hpp"
#include "model/receptor_layout.hpp"

namespace {

QString decodedId(const std::string &id) {
    // The model keeps ids as Windows-1250 bytes; they are decoded here for display.
    return fromCp1250(QByteArrayView(id.data(), static_cast<qsizetype>(id.size())));
}

PlanOrigin planOrigin(const velora::InputLocation &origin) {
    return {static_cast<int>(origin.file), static_cast<int>(origin.line)};
}

QPointF planPoint(velora::Point point) { return {point.x, point.y}; }

// Rings are stored with the first corner repeated at the end; the plan keeps
// each corner once and marks the outline closed.
QVector<QPointF> ringPoints(const std::vector<velora::Point> &corners, std::uint64_t count) {
    QVector<QPointF> points;
    // The smaller of the vector's size and the stored count bounds the copy, so a count larger
    // than the stored corners never reads past the vector.
    const std::size_t n = std::min<std::size_t>(corners.size(), count);
    points.reserve(static_cast<qsizetype>(n));
    for (std::size_t i = 0; i < n; ++i) points << planPoint(corners[i]);
    return points;
}

PlanElement outline(PlanKind kind, const velora::Obstacle &obstacle, double value) {
    PlanElement element;
    element.kind = kind;
    element.id = decodedId(obstacle.id);
    element.origin = planOrigin(obstacle.origin);
    element.points = ringPoints(obstacle.corners, obstacle.corner_count);
    element.closed = true;
    element.value = value;
    return element;
}

// The engine lowers a source's level by its operating ratio while preparing
// it; the plan shows the level the user wrote. A source that never runs
// keeps no trace of it (its level became 0 dB).
double enteredLevel_db(const velora::Source &source) {
    return source.lw - velora::operating_ratio_db(source.operating_ratio);
}

// A facade source has no position of its own: it stands where its elements
// do, one column of patches after the other along the building's side.
QVector<QPointF> facadePoints(const velora::Model &model, std::size_t parent,
                              const std::vector<std::vector<std::size_t>> &elementsOf) {
    QVector<QPointF> points;
    // Consecutive patches at the same position give one point, so a column of patches stacked at
    // one spot becomes a single corner of the outline.
    for (std::size_t e : elementsOf[parent]) {
        const QPointF point = planPoint(model.sources[e].position);
        if (points.isEmpty() || points.back() != point) points << point;
    }
    return points;
}

PlanKind sourceKind(velora::SourceKind kind) {
    switch (kind) {
        case velora::SourceKind::point: return PlanKind::pointSource;
        case velora::SourceKind::line: return PlanKind::lineSource;
        case velora::SourceKind::area: return PlanKind::areaSource;
        case velora::SourceKind::facade: return PlanKind::facadeSource;
        case velora::SourceKind::line_element: break;
    }
    // Line elements, and any value outside the enum, are shown as plain source elements.
    return PlanKind::sourceElement;
}

QVector<QPointF> sourcePoints(const velora::Model &model, std::size_t position,
                              const std::vector<std::vector<std::size_t>> &elementsOf) {
    const velora::Source &source = model.sources[position];
    switch (source.kind) {
        case velora::SourceKind::point: return {planPoint(source.position)};
        case velora::SourceKind::line:
        case velora::SourceKind::line_element:
            return {planPoint(source.end1), planPoint(source.end2)};
        case velora::SourceKind::area: return ringPoints(source.corners, source.corner_count);
        case velora::SourceKind::facade: return facadePoints(model, position, elementsOf);
    }
    return {};
}

std::optional<PlanGrid> planGrid(const velora::ReceptorGrid &grid) {
    // ZREC takes only spacings above zero: none means no grid was entered.
    if (!(grid.dx > 0.0 && grid.dy > 0.0) || grid.columns == 0 || grid.rows == 0) {
        return std::nullopt;
    }
    // Where the receptors stand, first to last: a spacing that does not
    // divide the extent puts the last row or column off the entered edge.
    const velora::ReceptorLayout layout = velora::receptor_layout(grid);
    const velora::Point topLeft = layout.position(0, 0);
    const velora::Point bottomRight = layout.position(grid.rows - 1, grid.columns - 1);
    PlanGrid plan;
    // x is taken from the first and last receptors as they are, while y is swapped; this gives
    // positive height when row 0 lies at the larger y.
    plan.extent = QRectF(QPointF(topLeft.x, bottomRight.y), QPointF(bottomRight.x, topLeft.y));
    plan.dx_m = grid.dx;
    plan.dy_m = grid.dy;
    plan.height_m = grid.receptor_height;
    plan.origin = planOrigin(grid.origin);
    return plan;
}

struct Extent {
    // The bounds start inverted at infinity, so the first add sets all four of them.
    double xMin = std::numeric_limits<double>::infinity();
    double xMax = -std::numeric_limits<double>::infinity();
    double yMin = std::numeric_limits<double>::infinity();
    double yMax = -std::numeric_limits<double>::infinity();

    void add(QPointF point) {
        xMin = std::min(xMin, point.x());
        xMax = std::max(xMax, point.x());
        yMin = std::min(yMin, point.y());
        yMax = std::max(yMax, point.y());
    }
    // QRectF::united drops a rectangle of no size, which a lone point is.
    QRectF rect() const {
        // With no point added, xMin is still +inf, so the result is a null rectangle.
        if (xMin > xMax) return {};
        return QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax));
    }
};

double distanceToSegment(QPointF point, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = 0.0;
    // t is the projection of the point onto the segment, clamped to its ends; for a zero-length
    // segment t stays 0 and the distance is to a.
    if (length2 > 0.0) t = std::clamp(QPointF::dotProduct(point - a, ab) / length2, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return QLineF(point, nearest).length();
}

double distanceToElement(const PlanElement &element, QPointF point) {
    const QVector<QPointF> &points = element.points;
    // Infinity makes an element without points impossible to hit.
    if (points.isEmpty()) return std::numeric_limits<double>::infinity();
    if (points.size() == 1) return QLineF(point, points.front()).length();
    double nearest = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        nearest = std::min(nearest, distanceToSegment(point, points[i], points[i + 1]));
    }
    // Closed outlines store each corner once, so the edge from the last corner back to the first
    // is measured separately.
    if (element.closed) {
        nearest = std::min(nearest, distanceToSegment(point, points.back(), points.front()));
    }
    return nearest;
}

bool hits(const PlanElement &element, QPointF point, double tolerance_m) {
    // A point inside a ring of three or more corners hits it however far it is from the edges;
    // otherwise the point must lie within the tolerance of an edge or point.
    if (element.closed && element.points.size() >= 3 && ringContains(element.points, point)) return true;
    return distanceToElement(element, point) <= tolerance_m;
}

QString decimal(double value, int decimals = 1) {
    // No "-0,0" for a value that rounds to nothing.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0.0;
    // The decimal point becomes a comma in every number the summary shows.
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

}  // namespace

SitePlan buildSitePlan(const velora::Model &model, const QStringList &files) {
    SitePlan plan;
    plan.files = files;
    plan.calcRadius_m = model.settings.calc_radius;
    QVector<PlanElement> &elements = plan.elements;

    // elementsOf[p] lists, in model order, the elements whose parent is source p; it later gives a
    // facade its points. Elements of a barrier parent are counted but not listed.
    std::vector<std::vector<std::size_t>> elementsOf(model.sources.size());
    std::size_t elementCount = 0;
    for (std::size_t i = 0; i < model.sources.size(); ++i) {
        const velora::Source &source = model.sources[i];
        if (!velora::is_element(source)) continue;
        ++elementCount;
        // An element whose parent index is out of range is counted but joins no list.
        if (!source.parent_is_barrier && source.parent < elementsOf.size()) {
            elementsOf[source.parent].push_back(i);
        }
    }

    // Terrain under buildings under vegetation..., as the header lists them.
    for (const velora::Obstacle &obstacle : model.obstacles) {
        // Terrain that is also a wall system is left out.
        if (obstacle.is_terrain && !obstacle.is_wall_system) {
            elements << outline(PlanKind::terrain, obstacle, obstacle.terrain_level);
        }
    }
    for (const velora::Obstacle &obstacle : model.obstacles) {
        if (!obstacle.is_terrain && !obstacle.is_wall && !obstacle.is_wall_system) {
            elements << outline(PlanKind::building, obstacle, obstacle.height);
        }
    }
    for (const velora::Obstacle &block : model.vegetation_blocks) {
        elements << outline(PlanKind::vegetation, block, block.height);
    }
    for (const velora::Reflector &reflector : model.reflectors) {
        PlanElement element;
        element.kind = PlanKind::reflector;
        element.id = decodedId(reflector.id);
        element.origin = planOrigin(reflector.origin);
        element.points = ringPoints(reflector.corners, reflector.corner_count);
        element.closed = true;
        element.value = reflector.level;
        elements << element;
    }
    // Wall systems are the engine's joins of walls already drawn one by one.
    std::vector<int> wallIndex(model.obstacles.size(), -1);
    for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
        const velora::Obstacle &wall = model.obstacles[i];
        // A wall with fewer than two corners is not drawn and keeps −1, so its elements get no
        // parent.
        if (!wall.is_wall || wall.is_wall_system || wall.corners.size() < 2) continue;
        PlanElement element;
        element.kind = PlanKind::wall;
        element.id = decodedId(wall.id);
        element.origin = planOrigin(wall.origin);
        // Only the first two corners make the drawn wall.
        element.points = {planPoint(wall.corners[0]), planPoint(wall.corners[1])};
        element.value = wall.height;
        // What the barrier load step radiates from: ZGFF always gives a
        // reduction above zero, with or without a load.
        element.barrier = wall.reduction > 0.0;
        wallIndex[i] = static_cast<int>(elements.size());
        elements << element;
    }

    // Elements come before their parents, so each parent's index is known
    // from the count of elements.
    const qsizetype firstSource = elements.size() + static_cast<qsizetype>(elementCount);
    std::vector<int> sourceIndex(model.sources.size(), -1);
    {
        int next = static_cast<int>(firstSource);
        for (std::size_t i = 0; i < model.sources.size(); ++i) {
            // Indices are given in model order, the same order in which the loop below appends the
            // parent sources, so they match.
            if (!velora::is_element(model.sources[i])) sourceIndex[i] = next++;
        }
    }
    // The reservation covers every element still to come: the source elements, the parent sources
    // and the observation points.
    elements.reserve(static_cast<qsizetype>(firstSource + model.sources.size() - elementCount
                                            + model.observation_points.size()));
    for (std::size_t i = 0; i < model.sources.size(); ++i) {
        const velora::Source &source = model.sources[i];
        if (!velora::is_element(source)) continue;
        PlanElement element;
        element.kind = PlanKind::sourceElement;
        element.id = decodedId(source.id);
        element.origin = planOrigin(source.origin);
        element.points = source.kind == velora::SourceKind::line_element
                             ? QVector<QPointF>{planPoint(source.end1), planPoint(source.end2)}
                             : QVector<QPointF>{planPoint(source.position)};
        // The operating ratio is in an element's level already; only a
        // silent parent is worth telling.
        element.value = source.lw;
        // A zero operating ratio makes the summary say the source is not operating.
        if (source.silent) element.operatingRatio_pct = 0.0;
        if (source.parent_is_barrier) {
            // A parent out of range leaves the element's parent unset, and elementAt then returns
            // the element itself.
            if (source.parent < wallIndex.size()) element.parent = wallIndex[source.parent];
        } else if (source.parent < sourceIndex.size()) {
            element.parent = sourceIndex[source.parent];
        }
        elements << element;
    }
    for (std::size_t i = 0; i < model.sources.size(); ++i) {
        const velora::Source &source = model.sources[i];
        if (velora::is_element(source)) continue;
        PlanElement element;
        element.kind = sourceKind(source.kind);
        element.id = decodedId(source.id);
        element.origin = planOrigin(source.origin);
        element.points = sourcePoints(model, i, elementsOf);
        // Only area outlines close; a facade's points stay an open line.
        element.closed = source.kind == velora::SourceKind::area;
        // The entered level is shown, not the level the engine lowered by the operating ratio.
        element.value = enteredLevel_db(source);
        element.operatingRatio_pct = source.operating_ratio;
        elements << element;
    }
    for (const velora::ObservationPoint &point : model.observation_points) {
        PlanElement element;
        element.kind = PlanKind::observationPoint;
        element.id = decodedId(point.id);
        element.origin = planOrigin(point.origin);
        element.points = {planPoint(point.position)};
        element.value = point.rel_height;
        elements << element;
    }

    Extent extent;
    bool anyHeight = false;
    for (const PlanElement &element : std::as_const(elements)) {
        // The bounds take in every point of every element; the height range takes in only terrain
        // and buildings.
        for (const QPointF &point : element.points) extent.add(point);
        if (element.kind == PlanKind::terrain || element.kind == PlanKind::building) {
            // The first terrain or building sets both the minimum and the maximum; with none, both
            // keep the plan's defaults.
            plan.minHeight_m = anyHeight ? std::min(plan.minHeight_m, element.value) : element.value;
            plan.maxHeight_m = anyHeight ? std::max(plan.maxHeight_m, element.value) : element.value;
            anyHeight = true;
        }
    }
    plan.grid = planGrid(model.grid);
    if (plan.grid) {
        // The grid's corners widen the bounds, so a grid reaching past every element still fits.
        extent.add(plan.grid->extent.topLeft());
        extent.add(plan.grid->extent.bottomRight());
    }
    plan.bounds = extent.rect();
    return plan;
}

bool ringContains(const QVector<QPointF> &ring, QPointF point) {
    bool in = false;
    // Even-odd ray casting: each edge that a ray from the point in +x direction crosses flips the
    // result. Because j trails i, the edge from the last corner to the first is included, and the
    // crossing test ensures a.y ≠ b.y before the division.
    for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const QPointF &a = ring[i];
        const QPointF &b = ring[j];
        if ((a.y() > point.y()) != (b.y() > point.y())
            && point.x() < (b.x() - a.x()) * (point.y() - a.y()) / (b.y() - a.y()) + a.x()) {
            in = !in;
        }
    }
    return in;
}

int elementAt(const SitePlan &plan, QPointF point, double tolerance_m) {
    // The search runs from the end, so elements drawn later win over terrain or buildings under
    // them.
    for (qsizetype i = plan.elements.size() - 1; i >= 0; --i) {
        const PlanElement &element = plan.elements[i];
        if (!hits(element, point, tolerance_m)) continue;
        // An element is what the engine made of an entered source; the user
        // wrote, and would edit, the source.
        if (element.kind == PlanKind::sourceElement && element.parent >= 0) return element.parent;
        return static_cast<int>(i);
    }
    return -1;
}

// All elements from one input line are returned, since one line can give several, such as a source
// and its elements.
QVector<int> elementsOnLine(const SitePlan &plan, int file, int line) {
    QVector<int> found;
    const PlanOrigin wanted{file, line};
    for (qsizetype i = 0; i < plan.elements.size(); ++i) {
        if (plan.elements[i].origin == wanted) found << static_cast<int>(i);
    }
    return found;
}

QString planKindName(PlanKind kind) {
    switch (kind) {
        case PlanKind::terrain: return QStringLiteral("terepszint");
        case PlanKind::building: return QStringLiteral("épület");
        case PlanKind::vegetation: return QStringLiteral("növényzet");
        case PlanKind::reflector: return QStringLiteral("vízszintes visszaverő felület");
        case PlanKind::wall: return QStringLiteral("fal");
        case PlanKind::pointSource: return QStringLiteral("pontforrás");
        case PlanKind::lineSource: return QStringLiteral("vonalforrás");
        case PlanKind::areaSource: return QStringLiteral("területi forrás");
        case PlanKind::facadeSource: return QStringLiteral("homlokzati forrás");
        case PlanKind::sourceElement: return QStringLiteral("forráselem");
        case PlanKind::observationPoint: return QStringLiteral("vizsgálati pont");
    }
    return {};
}

QString planElementSummary(const PlanElement &element) {
    const QString dash = QStringLiteral(" – ");
    QString kind = planKindName(element.kind);
    // A wall that carries a barrier reduction gets the name of a noise barrier.
    if (element.kind == PlanKind::wall && element.barrier) kind = QStringLiteral("zajárnyékoló fal");
    QString details;
    switch (element.kind) {
        case PlanKind::terrain:
        case PlanKind::reflector:
            details = QStringLiteral("szint %1 m").arg(decimal(element.value));
            break;
        case PlanKind::building:
        case PlanKind::vegetation:
        case PlanKind::wall:
        case PlanKind::observationPoint:
            details = QStringLiteral("magasság %1 m").arg(decimal(element.value));
            break;
        case PlanKind::pointSource:
        case PlanKind::lineSource:
        case PlanKind::areaSource:
        case PlanKind::facadeSource:
        case PlanKind::sourceElement: {
            // An operating ratio of exactly 0 replaces the level with the "not operating" text.
            if (element.operatingRatio_pct == 0.0) {
                details = QStringLiteral("nem üzemel");
                break;
            }
            // Line sources and their elements are given per metre.
            const bool perMetre = element.kind == PlanKind::lineSource
                                  || (element.kind == PlanKind::sourceElement
                                      && element.points.size() == 2);
            details = decimal(element.value)
                      + (perMetre ? QStringLiteral(" dB(A)/m") : QStringLiteral(" dB(A)"));
            // The ratio is shown only below 100, to at most 4 significant digits with a comma, so
            // 37.5 prints as "37,5".
            if (element.operatingRatio_pct < 100.0) {
                details += QStringLiteral(", üzemidő %1 %")
                               .arg(QString::number(element.operatingRatio_pct, 'g', 4)
                                        .replace(u'.', u','));
            }
            break;
        }
    }
    // The result reads as the id, a dash, the kind, a comma and the details.
    return element.id + dash + kind + QStringLiteral(", ") + details;
}
