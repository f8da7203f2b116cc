// The site as a plan: the layers the input page draws, built from the model
// the engine's own reader makes (with its light plan preparation), never
// from a parser of our own. Plain values, no widgets; built off the window's
// thread together with the input check.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace velora {
struct Model;
}

enum class PlanKind {
    terrain,           // terrain level (ZMBF): filled outline, shaded by level
    building,          // filled outline, shaded by height
    vegetation,        // vegetation block
    reflector,         // horizontal reflector
    wall,              // wall (noise barrier when it has a reduction or load)
    pointSource,
    lineSource,
    areaSource,
    facadeSource,
    sourceElement,     // made by preparation from a line/area/facade source
    observationPoint,
};

// Where an element was written: the file (index into SitePlan::files, 0 the
// project) and its 1-based line.
struct PlanOrigin {
    int file = 0;
    int line = 0;
    friend bool operator==(const PlanOrigin &, const PlanOrigin &) = default;
};

struct PlanElement {
    PlanKind kind = PlanKind::building;
    QString id;
    PlanOrigin origin;
    // EOV metres. A closed ring (first corner not repeated) for outlines, a
    // polyline for walls and line sources, one point for points.
    QVector<QPointF> points;
    bool closed = false;
    // Height of a building/wall/vegetation block (m), terrain or reflector
    // level (m), source sound power level (dB(A)), receiver height (m).
    double value = 0.0;
    // A wall that transmits or radiates (a noise barrier with a reduction or
    // a load) is drawn marked.
    bool barrier = false;
    // For sourceElement: index of its parent element in SitePlan::elements.
    int parent = -1;
    // Sources: the operating ratio (%) as entered; `value` is the level as
    // entered, before the ratio lowers it. Elements carry the ratio in their
    // level already: 100 for them, or 0 when their source never runs.
    double operatingRatio_pct = 100.0;
};

struct PlanGrid {
    QRectF extent;  // EOV metres
    double dx_m = 0.0;
    double dy_m = 0.0;
    double height_m = 0.0;
    PlanOrigin origin;
};

struct SitePlan {
    // Drawing order: terrain, buildings, vegetation, reflectors, walls, source
    // elements, sources, observation points (each later one over the earlier).
    QVector<PlanElement> elements;
    std::optional<PlanGrid> grid;
    // The calculation radius (ZFRT), metres.
    double calcRadius_m = 0.0;
    // Every element and the grid, EOV metres; empty for an empty site.
    QRectF bounds;
    // The project file first, then each included file (absolute paths).
    QStringList files;
    // Lowest and highest building/terrain heights, for the shading scale.
    double minHeight_m = 0.0;
    double maxHeight_m = 0.0;
};

// The layers of a read (and plan-prepared) model. `files` as the reading
// opened them. Throws nothing but std::bad_alloc.
SitePlan buildSitePlan(const velora::Model &model, const QStringList &files);

// The element under `point` (EOV m) within `tolerance_m`: points and lines by
// distance, outlines by containment; the topmost in drawing order wins.
// -1 when none.
int elementAt(const SitePlan &plan, QPointF point, double tolerance_m);

// Whether `point` lies inside the closed ring `ring` (first corner not
// repeated), by the even-odd rule, as an outline crossing itself is filled
// when drawn.
bool ringContains(const QVector<QPointF> &ring, QPointF point);

// The elements written on `line` of file `file` (a source and its elements,
// a building...), in drawing order.
QVector<int> elementsOnLine(const SitePlan &plan, int file, int line);

// Hungarian name of a kind, as hover texts show it ("épület", "pontforrás"...).
QString planKindName(PlanKind kind);
// "KOMPR1 – pontforrás, 95,0 dB(A)" and the like: id, kind and key numbers.
QString planElementSummary(const PlanElement &element);
