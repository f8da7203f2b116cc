// Which input each set of results was made from, so that no page passes off
// results of an earlier input as current.
//
// A run records the engine's own hash of the input it read (the executed
// lines of the project and of every file it includes, comments left out)
// and when it ran. The text as it is now is read in the background after
// every pause in typing and every save; results are current exactly when
// that reading's hash is theirs. Results found on disk from an earlier
// session carry no hash: they count as made from an earlier input when the
// project or a file it includes is newer than they are, and otherwise take
// the hash of the text as it was opened.
#pragma once

#include <QDateTime>

#include <array>
#include <cstdint>
#include <optional>

// draft: the map velora4-draft writes beside the grid run's; the workbench
// never runs it, so it is only ever found on disk.
enum class ResultSet { vip, grid, contour, draft };

enum class ResultStanding {
    none,          // no results of this project
    current,       // made from the input as it is now
    earlierInput,  // made from what the input was before
    failedRun,     // the last run failed: what lies on disk is older
};

struct ResultStatus {
    ResultStanding standing = ResultStanding::none;
    QDateTime madeAt;  // when the results were made (their file's time when found on disk)
};

// The engine's input hashes of one reading of the text; empty when the
// reading stopped at an error. Observation-point and grid runs read the
// same text but not always the same lines.
struct InputHashes {
    std::optional<std::uint64_t> vip;
    std::optional<std::uint64_t> grid;
};

class ResultLedger {
public:
    // Another project, or a new unnamed one: nothing of the old one holds.
    void clear();

    // Results of the project just opened, lying on disk since `written`.
    void foundOnDisk(ResultSet set, const QDateTime &written);
    // Results another program wrote beside the input while the project is
    // open (velora4-draft's draft): judged at once against the latest
    // reading of the saved text, by the same rule as results found on
    // opening; without such a reading, as found on opening.
    void appearedOnDisk(ResultSet set, const QDateTime &written);

    // The text was edited: until it is read again nothing counts as current.
    void inputEdited();
    // A reading of the text as it is now. `asSaved`: the text is the file's
    // (nothing edited since opening or saving). `newestInputFile`: the latest
    // change time among the files the reading opened.
    void inputRead(const InputHashes &hashes, bool asSaved, const QDateTime &newestInputFile);

    // A run ended well; `hash` is the engine's hash of the input it read.
    void runSucceeded(ResultSet set, std::optional<std::uint64_t> hash, const QDateTime &at);
    // A run failed or was stopped: whatever it left is not current.
    void runFailed(ResultSet set);
    // The contour table was made from the grid results as they are now.
    void contoured(const QDateTime &at);

    ResultStatus status(ResultSet set) const;
    // The engine's hash of the input the results were made from; none while
    // that is not known (no results, a failed run, results found on disk
    // before the first reading, or older than their input).
    std::optional<std::uint64_t> inputHash(ResultSet set) const;
    // The hashes of the latest reading of the text as it is now; none while
    // an edit waits to be read.
    const std::optional<InputHashes> &currentHashes() const { return m_current; }

private:
    struct Record {
        bool present = false;
        bool failed = false;
        // Found on disk: takes the hash of the first reading of the saved text.
        bool adoptPending = false;
        std::optional<std::uint64_t> hash;
        // Which of the reading's hashes it is compared with.
        bool gridHash = true;
        QDateTime madeAt;
    };
    Record &record(ResultSet set) { return m_records[static_cast<std::size_t>(set)]; }
    const Record &record(ResultSet set) const { return m_records[static_cast<std::size_t>(set)]; }

    // Decides a record found on disk by `reading` (see inputRead).
    static void adopt(Record &kept, const InputHashes &reading, const QDateTime &newestInputFile);

    std::array<Record, 4> m_records{};
    std::optional<InputHashes> m_current;
    // The latest reading, while it is of the saved text, and the newest
    // file it opened.
    bool m_currentAsSaved = false;
    QDateTime m_currentNewestFile;
};

// "2026.12.13. 17:20", how the pages say when results were made.
QString resultTimeText(const QDateTime &at);
