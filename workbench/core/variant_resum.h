// A variant's or a period's results re-summed from the contribution stores
// beside the input, written through the engine's own writers into a folder
// of the workbench's, so that the map reads them exactly as it reads a run's
// (and as `velora4-contrib --valtozat` writes them, to the byte). Meant for
// one worker thread: a Resummer keeps the site it read for the next change.
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

#include "model/model.hpp"
#include "resum/day_evening_night.hpp"
#include "resum/source_changes.hpp"

enum class VariantView { variant, day, evening, night, dayEveningNight };

struct VariantResumRequest {
    // The project's input; its stores lie beside it.
    QString inputPath;
    // Where the results go; the workbench's own temporary folder.
    QString outputFolder;
    std::vector<velora::SourceChange> changes;
    VariantView view = VariantView::variant;
    // The periods' table, for the period views; the variant's changes apply
    // in every period too.
    std::vector<velora::PeriodRow> periods;
    velora::PeriodWeights weights;
    // Which stores to re-sum: one made from an earlier input is never used.
    bool grid = true;
    bool points = true;
};

struct VariantResumResult {
    // The grid's ".dat" and the points' ".vdat"; empty where there is no
    // store of that run.
    QString gridPath;
    QString observationPath;
    // Hungarian; empty when the results were written.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// A source's changes in one period on top of the variant's: level changes
// add, the period's ratio takes the variant's place, and a source switched
// off stays off.
std::vector<velora::SourceChange> changesInPeriod(const std::vector<velora::SourceChange> &variant,
                                                  const std::vector<velora::PeriodRow> &periods,
                                                  velora::Period period);

class Resummer {
public:
    // Nothing here throws but std::bad_alloc.
    VariantResumResult resum(const VariantResumRequest &request);

private:
    const velora::Model &model(const QString &inputPath);

    QString m_modelPath;
    QDateTime m_modelWritten;
    qint64 m_modelBytes = -1;
    std::unique_ptr<velora::Model> m_model;
};
