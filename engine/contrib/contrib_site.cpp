/*
 * Reads an input for re-summing and pairs it with the contribution stores written beside it.
 * read_contrib_model reads in observation-point mode without missing-data reports, prepares the
 * site and sets the grid centre. open_site_stores then tries the grid store and the points store,
 * opening each one that exists. It refuses a store whose header names the other mode or that
 * check_store_matches rejects. The matching compares the geometry hash first. On a mismatch,
 * geometry_change explains it by added or removed entered source ids, then by a changed receiver
 * count, and otherwise by a general sentence.
 */
#include "contrib/contrib_site.hpp"

#include <filesystem>
#include <sstream>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/site_reading.hpp"
#include "model/receiver_preparation.hpp"
#include "runs/site_preparation.hpp"

namespace velora {
using namespace literals;

namespace {

// Entered sources only: the elements preparation makes are not in a store.
std::vector<std::string> entered_ids(const Model& model) {
    std::vector<std::string> ids;
    for (const Source& source : model.sources) {
        if (!is_element(source)) ids.push_back(source.id);
    }
    return ids;
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    for (const std::string& each : ids) {
        if (each == id) return true;
    }
    return false;
}

std::string joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += text.empty() ? id : ", " + id;
    return text;
}

std::string geometry_change(const Model& model, const StoreHeader& header) {
    const std::vector<std::string> now = entered_ids(model);
    std::vector<std::string> stored;
    for (const StoredSource& source : header.sources) stored.push_back(source.id);
    std::vector<std::string> added;
    std::vector<std::string> removed;
    // Both lists are scanned linearly, so the cost grows with the product of the two counts. Added
    // ids follow the model's order and removed ids follow the store's order.
    for (const std::string& id : now) {
        if (!contains(stored, id)) added.push_back(id);
    }
    for (const std::string& id : stored) {
        if (!contains(now, id)) removed.push_back(id);
    }
    std::string text;
    if (!added.empty()) text += cat({"új forrás: "_w, joined(added)});
    if (!removed.empty()) text += cat({text.empty() ? "" : "; ", "törölt forrás: "_w, joined(removed)});
    if (!text.empty()) return text;
    // Receivers are counted in the store's own mode, so a points store is compared with
    // observation points and a grid store with columns times rows.
    const std::uint64_t receivers = receiver_count(model, header.mode);
    if (receivers != header.receiver_count) {
        std::ostringstream counts;
        counts << (header.mode == StoreMode::vip ? "a vizsgálati pontok száma "_w
                                                 : "a receptorok száma "_w)
               << header.receiver_count << " helyett "_w << receivers;
        return counts.str();
    }
    return std::string("a források helyén, a terepen, az akadályokon vagy a beállításokon "
                       "változtattak"_w);
}

}  // namespace

std::string contribution_store_path(const std::string& input_path, StoreMode mode) {
    return path_with_ext(input_path, mode == StoreMode::vip ? result_suffix::contribution_points_store
                                                          : result_suffix::contribution_store);
}

Model read_contrib_model(const std::string& input_path) {
    SiteReadOptions read_options;
    // Observation-point mode reads the points too, so one model can be checked against both the
    // grid store and the points store.
    read_options.mode = RunMode::vip;
    read_options.report_missing_data = false;
    SiteReading reading = read_site_file(input_path, read_options);
    if (reading.error) throw located(reading.error->message, reading.error->origin);
    Model model = std::move(reading.model);
    // The preparation's own account of the sources belongs to a run.
    std::ostringstream unheard;
    prepare_site(model, ObstacleSearch::indexed, unheard);
    model.grid.centre = grid_centre(model);
    // The detail table belongs to the engine's run; a re-sum has no paths.
    model.settings.csv_detail = false;
    return model;
}

std::uint64_t receiver_count(const Model& model, StoreMode mode) {
    // The grid counts every receptor, so 40 columns by 25 rows gives 1000.
    return mode == StoreMode::vip ? model.observation_points.size()
                                  : model.grid.columns * model.grid.rows;
}

void check_store_matches(const Model& model, const StoreHeader& header, const std::string& store_path) {
    const std::string shown = shown_file_name(store_path);
    // Geometry is tested first so that a changed layout gets the explaining message instead of the
    // generic one below.
    if (header.geometry_hash != model.geometry_hash) {
        throw VLError(cat({shown, " egy másik elrendezéshez készült ("_w, geometry_change(model, header),
                           "); futtassa újra a velora4-contrib programot"_w}));
    }
    // 32 is EnergyVector::band_mode_slots. A store with another slot count, band setting or
    // receiver count cannot be summed with this model.
    const std::uint32_t slots = model.settings.band_mode ? 32 : 1;
    if (header.slot_count != slots || header.band_mode != model.settings.band_mode ||
        receiver_count(model, header.mode) != header.receiver_count) {
        throw VLError(cat({shown, " nem ehhez a bemenethez készült; futtassa újra a velora4-contrib "
                                  "programot"_w}));
    }
}

std::vector<OpenedStore> open_site_stores(const Model& model, const std::string& input_path) {
    std::vector<OpenedStore> stores;
    // The grid store is tried before the points store, which fixes the order of the returned list.
    // A failure while checking existence counts as no file.
    for (const StoreMode mode : {StoreMode::rech, StoreMode::vip}) {
        const std::string path = contribution_store_path(input_path, mode);
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;
        auto reader = std::make_unique<ContributionStoreReader>(path);
        // Catches a store of one mode saved under the other mode's name before its contents are
        // compared.
        if (reader->header().mode != mode) {
            throw VLError(cat({shown_file_name(path), " nem a nevének megfelelő futás tára"_w}));
        }
        check_store_matches(model, reader->header(), path);
        stores.push_back({path, std::move(reader)});
    }
    // Fails only when neither store exists, naming both expected files.
    if (stores.empty()) {
        throw VLError(cat({"nincs hozzájárulási tár a bemenet mellett ("_w,
                           shown_file_name(contribution_store_path(input_path, StoreMode::rech)), ", ",
                           shown_file_name(contribution_store_path(input_path, StoreMode::vip)),
                           "); futtassa előbb a velora4-contrib programot"_w}));
    }
    return stores;
}

}  // namespace velora
