/*
 * Decides whether the grid and points contribution stores beside an input answer its current text.
 * Each existing store's header is opened and its input hash compared with the engine's hash for
 * that kind of run. readStoreStanding finds both paths and then reports none, waiting, stale or
 * usable. usableHeader prefers the grid store's header over the points store's.
 */
#include "core/store_standing.h"

#include <QFileInfo>

#include "resum/store_path.hpp"
#include "core/path_bytes.h"
#include "diagnostics/vl_error.hpp"

namespace {

// The store's header when it is of the input whose hash is `current`.
std::optional<velora::StoreHeader> headerOfInput(const QString &path, const std::optional<std::uint64_t> &current)
{
    // With no hash yet or no file there is nothing to compare, so no header is read.
    if (!current || !QFileInfo::exists(path))
        return std::nullopt;
    try {
        const velora::ContributionStoreReader reader(pathBytes(path));
        if (reader.header().input_hash == *current)
            return reader.header();
    } catch (const velora::VLError &) {
        // A store that cannot be read is no store of this input either.
    }
    return std::nullopt;
}

}  // namespace

const velora::StoreHeader *StoreStandingRead::usableHeader() const
{
    if (gridHeader)
        return &*gridHeader;
    return pointsHeader ? &*pointsHeader : nullptr;
}

QString contributionStorePath(const QString &inputPath, velora::StoreMode mode)
{
    return pathFromBytes(velora::contribution_store_path(pathBytes(inputPath), mode));
}

StoreStandingRead readStoreStanding(const QString &inputPath, const std::optional<InputHashes> &current)
{
    StoreStandingRead read;
    if (inputPath.isEmpty())
        return read;
    read.gridStore = contributionStorePath(inputPath, velora::StoreMode::rech);
    read.pointsStore = contributionStorePath(inputPath, velora::StoreMode::vip);
    const bool gridThere = QFileInfo::exists(read.gridStore);
    const bool pointsThere = QFileInfo::exists(read.pointsStore);
    if (!gridThere && !pointsThere)
        return read;
    if (!current) {
        read.standing = StoreStanding::waiting;
        return read;
    }
    // Each store is checked against its own hash. A store that exists but fails to open, or was
    // made from an older text, leaves its header empty.
    read.gridHeader = headerOfInput(read.gridStore, current->grid);
    read.pointsHeader = headerOfInput(read.pointsStore, current->vip);
    // Set only for a points store that exists yet did not match; a missing points store is not
    // stale.
    read.pointsStale = pointsThere && !read.pointsHeader;
    // Usable if either header matched. For example, a matching points store beside a stale grid
    // store still counts as usable, with pointsStale false.
    read.standing = read.usableHeader() ? StoreStanding::usable : StoreStanding::stale;
    return read;
}
