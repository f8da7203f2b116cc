// What every GDAL step of the map shares: GDAL set up once for the
// program, its errors turned into the program's own, its datasets closed
// when they go out of scope, and files written under a temporary name that
// takes the final name only when complete.
//
// Functions named `*_or_fail` and `gdal_failure` throw VLError with a
// Hungarian message followed by GDAL's own (English) reason.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include "gis/crs_choice.hpp"

namespace velora {

// For the life of this object GDAL is registered, writes no side files
// (".aux.xml") and keeps its messages to itself: the last error is kept
// for the program's own message.
class GdalSession {
public:
    GdalSession();
    ~GdalSession();
    GdalSession(const GdalSession&) = delete;
    GdalSession& operator=(const GdalSession&) = delete;
};

[[noreturn]] void gdal_failure(std::string_view what);

struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

// Closing writes what is still buffered; a full disk shows here.
void close_or_fail(DatasetPtr dataset, std::string_view what);

// A dataset of `driver_name` created at `path`; the raster sizes are 0 for
// vector data.
DatasetPtr create_dataset_or_fail(const char* driver_name, const std::string& path, int columns,
                                  int rows, int bands, GDALDataType type, char** options);

// GDAL's strings are UTF-8; the model's are Windows-1250.
std::string utf8(std::string_view windows1250);

OGRSpatialReference spatial_reference(const CrsChoice& choice);

// A file written under a temporary name beside its final one, in the
// pattern of common/whole_file.hpp (same folder, so the rename cannot cross
// file systems); GDAL writes it itself. Unless committed, the temporary
// file and the journals SQLite may leave beside it are removed; whatever
// had the final name before stays untouched until the commit replaces it.
// A killed run's leftovers of the same name are removed when the next one
// starts.
class OutputFile {
public:
    explicit OutputFile(std::string final_path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& temporary_path() const { return temporary_path_; }
    const std::string& final_path() const { return final_path_; }
    // Throws VLError when the rename fails.
    void commit();

private:
    std::string final_path_;
    std::string temporary_path_;
    bool committed_ = false;
};

// Refuses a path that GDAL would not take as a plain file: one that names
// one of its virtual file systems ("/vsicurl/...", "/vsizip/...").
void require_plain_file_path(const std::string& path);

}  // namespace velora
