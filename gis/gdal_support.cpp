/*
 * Holds GDAL's set-up for the program's life, turns GDAL failures into VLError, and stages output
 * files under temporary names. GdalSession installs keep_gdal_error, which stores the latest
 * failure message in a file-local string. gdal_failure puts that string into its message and then
 * clears it. close_or_fail resets GDAL's error state first, so only the close itself can fail it.
 * OutputFile refuses virtual paths, clears a killed run's leftovers and picks its temporary path
 * when built, renames on commit, and removes the temporary file and its SQLite journals if
 * destroyed uncommitted.
 */
#include "gis/gdal_support.hpp"

#include <cpl_conv.h>
#include <cpl_error.h>

#include <filesystem>
#include <system_error>

#include "common/file_names.hpp"
#include "common/text_encoding.hpp"
#include "common/whole_file.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace fs = std::filesystem;

namespace {

// GDAL is used from the main thread only.
std::string last_gdal_error;

// Only CE_Failure and CE_Fatal are kept, and warnings and debug notes are dropped; each kept
// message replaces the previous one, so the reason shown is the latest failure's.
void keep_gdal_error(CPLErr level, CPLErrorNum, const char* message) {
    if (level >= CE_Failure && message != nullptr) last_gdal_error = message;
}

}  // namespace

GdalSession::GdalSession() {
    CPLPushErrorHandler(keep_gdal_error);
    // Everything the map needs goes into the files themselves; a side file
    // would be one more thing to leave behind after a failed run.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    GDALAllRegister();
}

// The handler goes first: destroying the driver manager also clears the
// thread's error context, which holds the handler's entry.
GdalSession::~GdalSession() {
    CPLPopErrorHandler();
    GDALDestroyDriverManager();
}

void gdal_failure(std::string_view what) {
    std::string reason = last_gdal_error.empty() ? std::string("ismeretlen ok"_w)
                                                 : convert_to_windows1250(last_gdal_error).text;
    last_gdal_error.clear();
    throw VLError(cat({what, " (GDAL: "_w, reason, ")"}));
}

DatasetPtr create_dataset_or_fail(const char* driver_name, const std::string& path, int columns,
                                  int rows, int bands, GDALDataType type, char** options) {
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driver_name);
    if (driver == nullptr) {
        gdal_failure(cat({"A GDAL-ból hiányzik a(z) "_w, driver_name, " meghajtó"_w}));
    }
    DatasetPtr dataset(driver->Create(path.c_str(), columns, rows, bands, type, options));
    if (!dataset) gdal_failure(cat({"A(z) '", shown_file_name(path), "' fájl nem hozható létre"_w}));
    return dataset;
}

void close_or_fail(DatasetPtr dataset, std::string_view what) {
    // Reset first, so that an error GDAL recorded earlier cannot fail this close; only what the
    // flush and the close raise is checked.
    CPLErrorReset();
    dataset->FlushCache(true);
    // release hands the pointer to GDALClose, so the deleter does not close it a second time.
    GDALClose(dataset.release());
    if (CPLGetLastErrorType() >= CE_Failure) gdal_failure(what);
}

std::string utf8(std::string_view windows1250) {
    return windows1250_to_utf8(windows1250);
}

OGRSpatialReference spatial_reference(const CrsChoice& choice) {
    OGRSpatialReference reference;
    if (choice.national_grid) {
        if (reference.importFromEPSG(eov_epsg_code) != OGRERR_NONE) {
            gdal_failure("Az EOV (EPSG:23700) vetület nem található a PROJ adatbázisában"_w);
        }
    } else {
        reference.SetLocalCS("VELORA-4 helyi koordináták");
        // unit_m is metres per coordinate unit, as SetLinearUnits takes it: with 0.5 a unit is
        // half a metre, and exactly 1.0 gets the standard metre unit name.
        if (choice.unit_m == 1.0) {
            reference.SetLinearUnits(SRS_UL_METER, 1.0);
        } else {
            reference.SetLinearUnits("ZKRV egység", choice.unit_m);
        }
    }
    // x is easting and comes first, whatever the definition's axis order.
    reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return reference;
}

namespace {

void remove_journals(const std::string& database_path) {
    std::error_code ignored;
    // Errors are ignored, so a journal that does not exist does not stop the run.
    for (const char* journal : {"-journal", "-wal", "-shm"}) fs::remove(database_path + journal, ignored);
}

}  // namespace

void require_plain_file_path(const std::string& path) {
    std::error_code error;
    const std::string absolute = fs::absolute(path, error).string();
    // A path whose absolute form cannot be worked out is refused too; rfind at position 0 tests
    // only for the prefix.
    if (error || absolute.rfind("/vsi", 0) == 0) {
        throw VLError(cat({"A(z) '", shown_file_name(path),
                           "' útvonal nem írható: GDAL nem közönséges fájlként kezelné."_w}));
    }
}

OutputFile::OutputFile(std::string final_path) : final_path_(std::move(final_path)) {
    require_plain_file_path(final_path_);
    // A run killed while GDAL wrote left its file and SQLite's journals.
    for (const std::string& leftover : remove_dead_temporaries(final_path_)) remove_journals(leftover);
    temporary_path_ = temporary_path_for(final_path_);
}

OutputFile::~OutputFile() {
    if (committed_) return;
    std::error_code ignored;
    fs::remove(temporary_path_, ignored);
    remove_journals(temporary_path_);
}

void OutputFile::commit() {
    if (const std::error_code error = rename_over(temporary_path_, final_path_)) {
        throw VLError(cat({"A(z) '", shown_file_name(final_path_), "' fájl nem írható: "_w,
                           convert_to_windows1250(error.message()).text}));
    }
    // Set only after the rename succeeds, so a failed commit still leaves the destructor to remove
    // the temporary file.
    committed_ = true;
}

}  // namespace velora
