// Whether the contribution stores beside an input can give variants of it:
// a store answers only the input it was made from, as the engine's hash of
// the text says. Each store's header is read here once per decision; a
// town's lists thousands of sources. Nothing here throws but std::bad_alloc.
#pragma once

#include <QString>

#include <optional>

#include "resum/contribution_store.hpp"
#include "core/result_ledger.h"

enum class StoreStanding {
    none,     // no store beside the input
    waiting,  // stores there, the text not read yet
    stale,    // stores there, none of the input as it is now
    usable,
};

struct StoreStandingRead {
    StoreStanding standing = StoreStanding::none;
    // Where each store lies beside the input.
    QString gridStore;
    QString pointsStore;
    // The header of each store that answers the input as it is now.
    std::optional<velora::StoreHeader> gridHeader;
    std::optional<velora::StoreHeader> pointsHeader;
    // A points store lies there but answers an earlier input.
    bool pointsStale = false;

    // The sources of the usable stores (the grid's first); null when none is.
    const velora::StoreHeader *usableHeader() const;
};

// The store of `mode` beside `inputPath`.
QString contributionStorePath(const QString &inputPath, velora::StoreMode mode);

// `current`: the engine's hashes of the text as it is now; none while it is
// being read.
StoreStandingRead readStoreStanding(const QString &inputPath, const std::optional<InputHashes> &current);
