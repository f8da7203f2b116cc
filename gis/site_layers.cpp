/*
 * Writes the site's obstacles and sources as three vector layers of the GeoPackage in the given
 * spatial reference, each coordinate multiplied by coord_factor. write_site_layers does buildings
 * and walls first, then sources. Each layer is created with its fields before any feature goes in.
 * Geometries are built on the heap and handed to the feature, and any failing GDAL call ends in
 * gdal_failure with one message.
 */
#include "gis/site_layers.hpp"

#include <memory>
#include <string>
#include <vector>

#include <ogrsf_frmts.h>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "gis/gdal_support.hpp"

namespace velora {
using namespace literals;

namespace {

std::string failure_text() {
    return std::string(std::string_view("A helyszín rétegei nem írhatók"_w));
}

struct FieldColumn {
    const char* name;
    OGRFieldType type;
};

OGRLayer& create_layer(GDALDataset& package, const char* name, const char* title,
                       const OGRSpatialReference& reference, OGRwkbGeometryType type,
                       const std::vector<FieldColumn>& fields) {
    CPLStringList options;
    // The GeoPackage driver's IDENTIFIER option stores the Hungarian title as the layer's display
    // name, apart from the short table name.
    options.SetNameValue("IDENTIFIER", title);
    OGRLayer* layer = package.CreateLayer(name, const_cast<OGRSpatialReference*>(&reference), type,
                                          options.List());
    if (layer == nullptr) gdal_failure(failure_text());
    for (const FieldColumn& column : fields) {
        OGRFieldDefn field(column.name, column.type);
        if (layer->CreateField(&field) != OGRERR_NONE) gdal_failure(failure_text());
    }
    return *layer;
}

void add_feature(OGRLayer& layer, OGRFeature& feature, OGRGeometry* geometry) {
    // SetGeometryDirectly makes the feature own the geometry, so callers pass a fresh heap object
    // and never free it themselves.
    feature.SetGeometryDirectly(geometry);
    if (layer.CreateFeature(&feature) != OGRERR_NONE) gdal_failure(failure_text());
}

OGRPoint scaled(Point point, double factor) {
    // Returned by value; the point-source case clones it to get a heap copy the feature can own.
    return OGRPoint(factor * point.x, factor * point.y);
}

OGRLineString* segment(Point from, Point to, double factor) {
    auto* line = new OGRLineString;
    line->addPoint(factor * from.x, factor * from.y);
    line->addPoint(factor * to.x, factor * to.y);
    return line;
}

// Rings are stored closed. A ring the user drew crossing itself is mended
// rather than handed on broken; the engine computed with it as entered.
OGRGeometry* polygon(const std::vector<Point>& ring_points, double factor) {
    auto* ring = new OGRLinearRing;
    for (const Point& point : ring_points) ring->addPoint(factor * point.x, factor * point.y);
    // closeRings repeats the first point at the end when it is missing, so the corners may come
    // open or closed.
    ring->closeRings();
    auto* shape = new OGRPolygon;
    shape->addRingDirectly(ring);
    if (shape->IsValid()) return shape;
    // The broken polygon is freed once MakeValid has built its replacement, which may be another
    // geometry type such as a multipolygon.
    std::unique_ptr<OGRPolygon> broken(shape);
    OGRGeometry* mended = broken->MakeValid();
    if (mended == nullptr) gdal_failure(failure_text());
    return mended;
}

void write_obstacles(GDALDataset& package, const GisSite& site,
                     const OGRSpatialReference& reference) {
    const double f = site.coord_factor;
    OGRLayer& buildings =
        create_layer(package, building_layer_name, "Épületek", reference, wkbMultiPolygon,
                     {{"azonosito", OFTString}, {"magassag_m", OFTReal}});
    OGRLayer& walls = create_layer(package, wall_layer_name, "Falak", reference, wkbLineString,
                                   {{"azonosito", OFTString}, {"magassag_m", OFTReal}});
    for (const Obstacle& obstacle : site.model.obstacles) {
        // Wall systems are the engine's own joins of walls; terrain levels
        // are ground, not buildings.
        if (obstacle.is_wall_system || obstacle.is_terrain) continue;
        // A wall is drawn from its first two corners only. A building is forced to a multipolygon
        // because the layer is declared wkbMultiPolygon and a mended ring can come back in several
        // parts.
        OGRLayer& layer = obstacle.is_wall ? walls : buildings;
        OGRFeature feature(layer.GetLayerDefn());
        feature.SetField("azonosito", utf8(obstacle.id).c_str());
        feature.SetField("magassag_m", obstacle.height);
        OGRGeometry* geometry =
            obstacle.is_wall
                ? segment(obstacle.corners[0], obstacle.corners[1], f)
                : OGRGeometryFactory::forceToMultiPolygon(polygon(obstacle.corners, f));
        add_feature(layer, feature, geometry);
    }
}

// line_element has no text of its own and falls through to the empty string.
const char* kind_text(SourceKind kind) {
    switch (kind) {
        case SourceKind::point: return "pontforrás";
        case SourceKind::line: return "vonalforrás";
        case SourceKind::area: return "területi forrás";
        case SourceKind::facade: return "homlokzati forrás";
        case SourceKind::line_element: break;
    }
    return "";
}

// A facade source has no position of its own: it radiates from the
// elements made of it.
std::unique_ptr<OGRPoint> facade_position(const Model& model, std::size_t parent, double factor) {
    // Mean position of the sources whose parent is this index and which do not belong to a
    // barrier: elements at (0,0) and (10,4) give (5,2) before scaling. With no such element it
    // returns null.
    double x = 0.0;
    double y = 0.0;
    std::size_t count = 0;
    for (const Source& source : model.sources) {
        if (source.parent == parent && !source.parent_is_barrier) {
            x += source.position.x;
            y += source.position.y;
            ++count;
        }
    }
    if (count == 0) return nullptr;
    return std::make_unique<OGRPoint>(factor * x / count, factor * y / count);
}

void write_sources(GDALDataset& package, const GisSite& site,
                   const OGRSpatialReference& reference) {
    const double f = site.coord_factor;
    const Model& model = site.model;
    // wkbUnknown lets points, lines and polygons share the one source layer.
    OGRLayer& layer = create_layer(package, source_layer_name, "Zajforrások", reference, wkbUnknown,
                                   {{"azonosito", OFTString},
                                    {"fajta", OFTString},
                                    {"lw_db", OFTReal},
                                    {"magassag_m", OFTReal}});
    for (std::size_t i = 0; i < model.sources.size(); ++i) {
        const Source& source = model.sources[i];
        if (is_element(source)) continue;
        OGRGeometry* geometry = nullptr;
        switch (source.kind) {
            case SourceKind::point: geometry = scaled(source.position, f).clone(); break;
            case SourceKind::line: geometry = segment(source.end1, source.end2, f); break;
            case SourceKind::area: geometry = polygon(source.corners, f); break;
            case SourceKind::facade: geometry = facade_position(model, i, f).release(); break;
            case SourceKind::line_element: break;
        }
        // A facade without elements and a line element both leave the geometry null, and no
        // feature is written for them.
        if (geometry == nullptr) continue;
        OGRFeature feature(layer.GetLayerDefn());
        feature.SetField("azonosito", utf8(source.id).c_str());
        feature.SetField("fajta", kind_text(source.kind));
        feature.SetField("lw_db", source.lw);
        feature.SetField("magassag_m", source.rel_height);
        add_feature(layer, feature, geometry);
    }
}

}  // namespace

void write_site_layers(GDALDataset& package, const GisSite& site,
                       const OGRSpatialReference& reference) {
    write_obstacles(package, site, reference);
    write_sources(package, site, reference);
}

}  // namespace velora
