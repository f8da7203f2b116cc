// The variant's files on the disk: a variant saved as and loaded from the
// CSV of `velora4-contrib --valtozat`, and the period table of
// `--idoszakok`, each read by the engine's own reader so that a file the
// program accepts the workbench accepts. Errors come back as the sentences
// the user is shown (Hungarian); nothing here throws but std::bad_alloc.
#pragma once

#include <QString>

#include <vector>

#include "resum/contribution_store.hpp"
#include "resum/day_evening_night.hpp"
#include "resum/source_changes.hpp"

// Writes `changes` to `path` whole or not at all; never over the project's
// input `inputPath`. Empty when written, else why not.
QString saveVariantFile(const QString &path, const QString &inputPath,
                        const std::vector<velora::SourceChange> &changes);

struct VariantFileRead {
    std::vector<velora::SourceChange> changes;
    // The reader's own sentence; empty when read.
    QString error;
};

VariantFileRead readVariantFile(const QString &path);

struct PeriodsFileRead {
    std::vector<velora::PeriodRow> rows;
    // Empty when read and every period's changes fit `sources`.
    QString error;
};

// The period table at `path`, checked against the store's `sources` in
// every period before it is taken.
PeriodsFileRead readPeriodsFile(const QString &path, const std::vector<velora::StoredSource> &sources);
