#include "gis/geotiff_output.hpp"

#include <vector>

#include <cpl_string.h>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "gis/gdal_support.hpp"

namespace velora {
using namespace literals;

namespace {

// Overview factors 2, 4, 8, ... while the overview keeps at least this many
// pixels along its longer side; at least the first, so every map has one.
constexpr int smallest_overview_side = 16;

std::vector<int> overview_factors(const MapRaster& raster) {
    const int longer = raster.columns > raster.rows ? raster.columns : raster.rows;
    std::vector<int> factors = {2};
    while (longer / (factors.back() * 2) >= smallest_overview_side)
        factors.push_back(factors.back() * 2);
    return factors;
}

}  // namespace

void write_geotiff(const std::string& path, const MapRaster& raster,
                   const OGRSpatialReference& reference) {
    CPLStringList options;
    options.SetNameValue("COMPRESS", "DEFLATE");
    options.SetNameValue("PREDICTOR", "3");  // floating point differences pack best
    options.SetNameValue("TILED", "YES");
    DatasetPtr dataset = create_dataset_or_fail("GTiff", path, raster.columns, raster.rows, 1,
                                                GDT_Float32, options.List());
    const std::string failure(std::string_view("A GeoTIFF térkép nem írható"_w));
    if (dataset->SetGeoTransform(const_cast<double*>(raster.geotransform.data())) != CE_None ||
        dataset->SetSpatialRef(&reference) != CE_None) {
        gdal_failure(failure);
    }
    GDALRasterBand* band = dataset->GetRasterBand(1);
    band->SetDescription("LAeq [dB(A)]");
    band->SetUnitType("dB");
    if (band->SetNoDataValue(nodata_level) != CE_None ||
        band->RasterIO(GF_Write, 0, 0, raster.columns, raster.rows,
                       const_cast<float*>(raster.levels_db.data()), raster.columns, raster.rows,
                       GDT_Float32, 0, 0, nullptr) != CE_None) {
        gdal_failure(failure);
    }
    // Nearest, not average: an overview pixel shows a level some receptor
    // really has, where an average of decibels would be no level at all.
    std::vector<int> factors = overview_factors(raster);
    if (dataset->BuildOverviews("NEAREST", static_cast<int>(factors.size()), factors.data(), 0,
                                nullptr, nullptr, nullptr) != CE_None) {
        gdal_failure(failure);
    }
    close_or_fail(std::move(dataset), failure);
}

}  // namespace velora
