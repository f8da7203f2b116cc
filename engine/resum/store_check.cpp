/*
 * Checks that a contribution store belongs to the model it is about to be re-summed against, and
 * builds the sentence saying why when it does not. check_store_matches compares the geometry hash
 * first. Only on a hash mismatch does geometry_change compare the entered source ids against the
 * stored ones, then the receiver counts, and finally fall back to a general sentence. Slot count,
 * band setting and receiver count are checked after the hash, so a store of the same geometry but
 * another mode or band setting gets the shorter refusal.
 */
#include "resum/store_check.hpp"

#include <sstream>
#include <string>
#include <vector>

#include "common/file_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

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
    // Joins with a comma and space, none before the first: ids "A", "B" give "A, B".
    for (const std::string& id : ids) text += text.empty() ? id : ", " + id;
    return text;
}

std::string geometry_change(const Model& model, const StoreHeader& header) {
    const std::vector<std::string> now = entered_ids(model);
    std::vector<std::string> stored;
    for (const StoredSource& source : header.sources) stored.push_back(source.id);
    std::vector<std::string> added;
    std::vector<std::string> removed;
    // Ids are compared by exact bytes in both directions, so a renamed source is listed once as
    // added and once as removed.
    for (const std::string& id : now) {
        if (!contains(stored, id)) added.push_back(id);
    }
    for (const std::string& id : stored) {
        if (!contains(now, id)) removed.push_back(id);
    }
    std::string text;
    if (!added.empty()) text += cat({"új forrás: "_w, joined(added)});
    // The semicolon separates the two lists only when both are present: "új forrás: C; törölt
    // forrás: A".
    if (!removed.empty()) text += cat({text.empty() ? "" : "; ", "törölt forrás: "_w, joined(removed)});
    if (!text.empty()) return text;
    // Reached only when the id lists agree, so the receiver count is the next thing that can be
    // named.
    const std::uint64_t receivers = receiver_count(model, header.mode);
    if (receivers != header.receiver_count) {
        std::ostringstream counts;
        counts << (header.mode == StoreMode::vip ? "a vizsgálati pontok száma "_w
                                                 : "a receptorok száma "_w)
               << header.receiver_count << " helyett "_w << receivers;
        return counts.str();
    }
    // Neither the ids nor the receiver count differ, yet the hash does, so only the kinds of
    // change that can cause this are listed.
    return std::string("a források helyén, a terepen, az akadályokon vagy a beállításokon "
                       "változtattak"_w);
}

}  // namespace

std::uint64_t receiver_count(const Model& model, StoreMode mode) {
    return mode == StoreMode::vip ? model.observation_points.size()
                                  : model.grid.columns * model.grid.rows;
}

void check_store_matches(const Model& model, const StoreHeader& header, const std::string& store_path) {
    const std::string shown = shown_file_name(store_path);
    // The hash is tested first so that a store of another layout is reported with what changed,
    // not with the generic refusal below.
    if (header.geometry_hash != model.geometry_hash) {
        throw VLError(cat({shown, " egy másik elrendezéshez készült ("_w, geometry_change(model, header),
                           "); futtassa újra a velora4-contrib programot"_w}));
    }
    // 32 slots per receiver with the band setting on, otherwise one; the header must agree with
    // both the slot count and the flag itself.
    const std::uint32_t slots = model.settings.band_mode ? 32 : 1;
    if (header.slot_count != slots || header.band_mode != model.settings.band_mode ||
        receiver_count(model, header.mode) != header.receiver_count) {
        throw VLError(cat({shown, " nem ehhez a bemenethez készült; futtassa újra a velora4-contrib "
                                  "programot"_w}));
    }
}

}  // namespace velora
