/*
 * Classifies each map pixel by noise band and traces the classes into polygons with GDAL's
 * polygonizer over two in-memory rasters. It then writes one multipolygon feature for each band
 * that occurs, with its lower and upper level and its label. The mask raster keeps covered pixels
 * out of the tracing, so they get no polygon. Every GDAL failure goes through gdal_failure with
 * the one message from failure_text.
 */
#include "gis/band_polygons.hpp"

#include <cstdint>
#include <memory>
#include <vector>

#include <gdal_alg.h>
#include <ogrsf_frmts.h>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "gis/gdal_support.hpp"

namespace velora {
using namespace literals;

namespace {

std::string failure_text() {
    return std::string(std::string_view("A zajsávok rétege nem írható"_w));
}

// A band of pixels in memory with the map's transform.
DatasetPtr memory_raster(const MapRaster& raster, GDALDataType type, void* pixels) {
    // A one-band "MEM" raster the size of the map; RasterIO writes the caller's buffer into it, so
    // `pixels` only has to live through this call.
    DatasetPtr dataset =
        create_dataset_or_fail("MEM", "", raster.columns, raster.rows, 1, type, nullptr);
    // SetGeoTransform takes a non-const pointer; the transform makes the traced polygons come out
    // in the map's coordinates rather than pixel units.
    dataset->SetGeoTransform(const_cast<double*>(raster.geotransform.data()));
    if (dataset->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, raster.columns, raster.rows, pixels,
                                            raster.columns, raster.rows, type, 0, 0,
                                            nullptr) != CE_None) {
        gdal_failure(failure_text());
    }
    return dataset;
}

// The traced pixels of each band, each region one polygon.
std::vector<std::unique_ptr<OGRMultiPolygon>> trace_bands(const MapRaster& raster,
                                                          const BandLevels& levels,
                                                          std::size_t band_count) {
    std::vector<std::int32_t> classes(raster.pixel_count());
    std::vector<std::uint8_t> has_level(raster.pixel_count());
    for (std::size_t i = 0; i < raster.pixel_count(); ++i) {
        // A covered pixel gets mask 0 and class 0; the mask keeps it out of the tracing, so its
        // class 0 never joins a band-0 region.
        has_level[i] = raster.covered[i] ? 0 : 1;
        classes[i] = raster.covered[i]
                         ? 0
                         : static_cast<std::int32_t>(band_index(levels, raster.levels_db[i]));
    }
    DatasetPtr class_raster = memory_raster(raster, GDT_Int32, classes.data());
    DatasetPtr mask_raster = memory_raster(raster, GDT_Byte, has_level.data());

    // A vector dataset held in memory only until the regions are gathered into bands below.
    DatasetPtr traced = create_dataset_or_fail("Memory", "", 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayer* regions = traced->CreateLayer("regions", nullptr, wkbPolygon, nullptr);
    OGRFieldDefn class_field("band", OFTInteger);
    if (regions == nullptr || regions->CreateField(&class_field) != OGRERR_NONE) {
        gdal_failure(failure_text());
    }
    // Four-connected: pixels of a band touching only at a corner are two
    // regions, so no ring runs through itself.
    if (GDALPolygonize(class_raster->GetRasterBand(1), mask_raster->GetRasterBand(1), regions, 0,
                       nullptr, nullptr, nullptr) != CE_None) {
        // Field index 0 above is the "band" field, where the polygonizer stores each region's
        // pixel class.
        gdal_failure(failure_text());
    }

    std::vector<std::unique_ptr<OGRMultiPolygon>> bands(band_count);
    regions->ResetReading();
    for (auto& region : *regions) {
        // The class read back is the band_index value; a value outside 0 to band_count - 1, or a
        // feature without geometry, is skipped.
        const int band = region->GetFieldAsInteger(0);
        OGRGeometry* geometry = region->GetGeometryRef();
        if (band < 0 || static_cast<std::size_t>(band) >= band_count || geometry == nullptr)
            continue;
        // A band gets a multipolygon only when some region carries it, so a band absent from the
        // map stays null and writes no feature.
        if (!bands[band]) bands[band] = std::make_unique<OGRMultiPolygon>();
        bands[band]->addGeometry(geometry);
    }
    return bands;
}

// Regions of one band meet at most at a corner, which a multipolygon may
// do; should GEOS still find a fault, it is mended without losing area.
std::unique_ptr<OGRGeometry> valid_geometry(std::unique_ptr<OGRMultiPolygon> bands) {
    // Returned as a plain OGRGeometry because MakeValid's result need not be a multipolygon.
    if (bands->IsValid()) return bands;
    std::unique_ptr<OGRGeometry> mended(bands->MakeValid());
    // A null result from MakeValid is treated as a failure to write the layer.
    if (!mended) gdal_failure(failure_text());
    return mended;
}

}  // namespace

void write_band_layer(GDALDataset& package, const MapRaster& raster, const BandLevels& levels,
                      const OGRSpatialReference& reference) {
    // traced is indexed by band_index's class and paired with noise_bands by position, so
    // traced[i] is drawn as bands[i].
    const std::vector<NoiseBand> bands = noise_bands(levels);
    std::vector<std::unique_ptr<OGRMultiPolygon>> traced =
        trace_bands(raster, levels, bands.size());

    CPLStringList options;
    options.SetNameValue("IDENTIFIER", "Zajsávok");
    options.SetNameValue("DESCRIPTION",
                         "A-hangnyomásszint sávjai [dB], alsó határ a sávban, felső nem");
    // CreateLayer takes a non-const reference system, hence the const_cast.
    OGRLayer* layer =
        package.CreateLayer(band_layer_name, const_cast<OGRSpatialReference*>(&reference),
                            wkbMultiPolygon, options.List());
    OGRFieldDefn lower(lower_level_field, OFTReal);
    OGRFieldDefn upper(upper_level_field, OFTReal);
    OGRFieldDefn label(label_field, OFTString);
    if (layer == nullptr || layer->CreateField(&lower) != OGRERR_NONE ||
        layer->CreateField(&upper) != OGRERR_NONE || layer->CreateField(&label) != OGRERR_NONE) {
        gdal_failure(failure_text());
    }
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!traced[i]) continue;
        OGRFeature feature(layer->GetLayerDefn());
        feature.SetField(lower_level_field, bands[i].lower_db);
        // A band without an upper level gets a null field rather than a number.
        if (bands[i].upper_db) {
            feature.SetField(upper_level_field, *bands[i].upper_db);
        } else {
            feature.SetFieldNull(feature.GetFieldIndex(upper_level_field));
        }
        feature.SetField(label_field, bands[i].label.c_str());
        // SetGeometryDirectly takes ownership of the released geometry.
        feature.SetGeometryDirectly(valid_geometry(std::move(traced[i])).release());
        if (layer->CreateFeature(&feature) != OGRERR_NONE) gdal_failure(failure_text());
    }
}

}  // namespace velora
