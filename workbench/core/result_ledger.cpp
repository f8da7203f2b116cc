/*
 * Tracks, per result set, whether results exist, whether their run failed, and which input hash
 * they were made from. status compares that hash with the current input's. Results found on disk
 * have no hash until a reading of the input as saved is adopted, and none at all if an input file
 * is newer than they are. A successful run records its hash at once. inputEdited forgets the
 * current hashes, so every present, unfailed result reads earlierInput until the next inputRead.
 */
#include "core/result_ledger.h"

void ResultLedger::clear()
{
    m_records = {};
    m_current.reset();
    m_currentAsSaved = false;
    m_currentNewestFile = {};
}

void ResultLedger::foundOnDisk(ResultSet set, const QDateTime &written)
{
    Record &found = record(set);
    found = {};
    found.present = true;
    // A result found on disk waits here for the next as-saved reading to supply its hash.
    found.adoptPending = true;
    // Every set but vip is compared against the grid part of the input hashes.
    found.gridHash = set != ResultSet::vip;
    found.madeAt = written;
}

void ResultLedger::appearedOnDisk(ResultSet set, const QDateTime &written)
{
    foundOnDisk(set, written);
    // If the file as saved has already been read, a set that appears now adopts that reading
    // straight away.
    if (m_current && m_currentAsSaved)
        adopt(record(set), *m_current, m_currentNewestFile);
}

void ResultLedger::inputEdited()
{
    m_current.reset();
    m_currentAsSaved = false;
}

void ResultLedger::adopt(Record &kept, const InputHashes &reading, const QDateTime &newestInputFile)
{
    kept.adoptPending = false;
    // A file changed after the results were written may have changed
    // what they were made from; no hash can tell any more.
    if (newestInputFile.isValid() && newestInputFile > kept.madeAt)
        return;
    kept.hash = kept.gridHash ? reading.grid : reading.vip;
}

void ResultLedger::inputRead(const InputHashes &hashes, bool asSaved,
                             const QDateTime &newestInputFile)
{
    m_current = hashes;
    m_currentAsSaved = asSaved;
    m_currentNewestFile = newestInputFile;
    // Only a reading of the file as saved may give pending results a hash; a reading of edited
    // text only updates the comparison.
    if (!asSaved)
        return;
    for (Record &kept : m_records)
        if (kept.adoptPending)
            adopt(kept, hashes, newestInputFile);
}

void ResultLedger::runSucceeded(ResultSet set, std::optional<std::uint64_t> hash,
                                const QDateTime &at)
{
    Record &made = record(set);
    made = {};
    made.present = true;
    made.gridHash = set != ResultSet::vip;
    made.hash = hash;
    made.madeAt = at;
}

void ResultLedger::runFailed(ResultSet set)
{
    Record &left = record(set);
    // The earlier madeAt is kept, and status reports it with failedRun.
    left.present = true;
    left.failed = true;
    left.adoptPending = false;
    left.hash.reset();
}

void ResultLedger::contoured(const QDateTime &at)
{
    const Record &grid = record(ResultSet::grid);
    Record &contour = record(ResultSet::contour);
    contour = {};
    contour.present = true;
    contour.madeAt = at;
    // A contour of a grid from an earlier input is as old as that grid.
    if (grid.present && !grid.failed && !grid.adoptPending) {
        contour.hash = grid.hash;
    } else if (grid.adoptPending) {
        contour.adoptPending = true;
        contour.madeAt = grid.madeAt;
    }
}

std::optional<std::uint64_t> ResultLedger::inputHash(ResultSet set) const
{
    const Record &kept = record(set);
    if (!kept.present || kept.failed || kept.adoptPending)
        return std::nullopt;
    return kept.hash;
}

ResultStatus ResultLedger::status(ResultSet set) const
{
    const Record &kept = record(set);
    if (!kept.present)
        return {};
    if (kept.failed)
        return {ResultStanding::failedRun, kept.madeAt};
    // Without a hash or a current reading nothing proves the results current.
    if (!kept.hash || !m_current)
        return {ResultStanding::earlierInput, kept.madeAt};
    const std::optional<std::uint64_t> now = kept.gridHash ? m_current->grid : m_current->vip;
    const bool same = now && *now == *kept.hash;
    return {same ? ResultStanding::current : ResultStanding::earlierInput, kept.madeAt};
}

QString resultTimeText(const QDateTime &at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy.MM.dd. HH:mm"));
}
