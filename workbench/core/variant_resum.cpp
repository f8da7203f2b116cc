/*
 * Re-sums the grid and point contribution stores beside an input and writes the results through
 * the engine's writers. Resummer::resum goes through the two store modes, skips those not
 * requested or absent, checks each store against the site model, turns the request into per-source
 * factors (one set for the variant, three for the periods) and writes the first energies it gets.
 * The site model is cached and read again only when the input's path, modification time or size
 * differs.
 */
#include "core/variant_resum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sstream>

#include "common/result_names.hpp"
#include "core/cp1250.h"
#include "core/path_bytes.h"
#include "diagnostics/vl_error.hpp"
#include "resum/resummed_results.hpp"
#include "resum/site_model.hpp"
#include "resum/source_factors.hpp"
#include "resum/store_check.hpp"
#include "resum/store_path.hpp"
#include "resum/variant_names.hpp"

namespace {

// The final return is reached only by a value outside the enum.
std::string qualifierOf(VariantView view)
{
    switch (view) {
    case VariantView::variant:
        // Named as a variant of the project would be; the folder is the
        // workbench's own, so no name can take another's place.
        return std::string(velora::result_qualifier::workbench_variant);
    case VariantView::day:
        return std::string(velora::result_qualifier::day);
    case VariantView::evening:
        return std::string(velora::result_qualifier::evening);
    case VariantView::night:
        return std::string(velora::result_qualifier::night);
    case VariantView::dayEveningNight:
        return std::string(velora::result_qualifier::day_evening_night);
    }
    return {};
}

std::string localPath(const QString &path)
{
    return pathBytes(path);
}

QString fromLocalPath(const std::string &path)
{
    return pathFromBytes(path);
}

std::vector<velora::ResummedEnergies> resumStore(velora::ContributionStoreReader &reader,
                                                 const VariantResumRequest &request)
{
    const std::vector<velora::StoredSource> &sources = reader.header().sources;
    // The plain variant needs one factor set; every period view sums all three periods in one call
    // and then picks one or combines them.
    if (request.view == VariantView::variant)
        return velora::resum_store(reader, {velora::source_factors(sources, request.changes)});
    std::vector<velora::SourceFactors> periods;
    for (const velora::Period period : {velora::Period::day, velora::Period::evening, velora::Period::night})
        periods.push_back(velora::source_factors(
            sources, changesInPeriod(request.changes, request.periods, period)));
    std::vector<velora::ResummedEnergies> results = velora::resum_store(reader, periods);
    // The indices follow the order in which periods was filled: 0 day, 1 evening, 2 night; the
    // default branch is dayEveningNight, which weights all three.
    switch (request.view) {
    case VariantView::day:
        return {results[0]};
    case VariantView::evening:
        return {results[1]};
    case VariantView::night:
        return {results[2]};
    default:
        return {velora::day_evening_night_energies(results, request.weights)};
    }
}

}  // namespace

std::vector<velora::SourceChange> changesInPeriod(const std::vector<velora::SourceChange> &variant,
                                                  const std::vector<velora::PeriodRow> &periods,
                                                  velora::Period period)
{
    // Starts from a copy of the variant and folds in each period row by source id; a row for a
    // source the variant leaves alone is appended as it is.
    std::vector<velora::SourceChange> changes = variant;
    for (const velora::SourceChange &inPeriod : velora::period_changes(periods, period)) {
        auto same = std::find_if(changes.begin(), changes.end(), [&](const velora::SourceChange &change) {
            return change.source_id == inPeriod.source_id;
        });
        if (same == changes.end()) {
            changes.push_back(inPeriod);
            continue;
        }
        // Example: a variant of +3 dB at 80 % and a period row of −5 dB at 50 % give −2 dB at 50
        // %; a variant without a level counts as 0 dB. switched_off is never merged, so a source
        // the variant turned off stays off.
        if (inPeriod.level_change_db)
            same->level_change_db = same->level_change_db.value_or(0.0) + *inPeriod.level_change_db;
        if (inPeriod.ratio_pct)
            same->ratio_pct = inPeriod.ratio_pct;
    }
    return changes;
}

const velora::Model &Resummer::model(const QString &inputPath)
{
    const QFileInfo input(inputPath);
    if (!m_model || m_modelPath != inputPath || m_modelWritten != input.lastModified() ||
        m_modelBytes != input.size()) {
        // The old model is dropped before reading, so if read_contrib_model throws, m_model stays
        // empty and the next call reads again.
        m_model.reset();
        auto read = std::make_unique<velora::Model>(velora::read_contrib_model(localPath(inputPath)));
        m_model = std::move(read);
        m_modelPath = inputPath;
        m_modelWritten = input.lastModified();
        m_modelBytes = input.size();
    }
    return *m_model;
}

VariantResumResult Resummer::resum(const VariantResumRequest &request)
{
    VariantResumResult result;
    const QString base = QFileInfo(request.inputPath).completeBaseName();
    // The writers name their files after an input; this one lies in the
    // workbench's folder and is never written.
    const std::string namedAfter = localPath(QDir(request.outputFolder).filePath(base + QStringLiteral(".inp")));
    const std::string qualifier = qualifierOf(request.view);
    try {
        const std::string inputPath = localPath(request.inputPath);
        const velora::Model &site = model(request.inputPath);
        // rech is the grid store and vip the points' store, as the request's flags and the two
        // result paths pair them.
        for (const velora::StoreMode mode : {velora::StoreMode::rech, velora::StoreMode::vip}) {
            if (!(mode == velora::StoreMode::rech ? request.grid : request.points))
                continue;
            const std::string storePath = velora::contribution_store_path(inputPath, mode);
            if (!QFileInfo::exists(fromLocalPath(storePath)))
                continue;
            velora::ContributionStoreReader reader(storePath);
            velora::check_store_matches(site, reader.header(), storePath);
            const std::vector<velora::ResummedEnergies> energies = resumStore(reader, request);
            std::ostringstream console;
            // The console stream only collects what the writer prints, and it is dropped.
            velora::write_resummed_results(site, namedAfter, mode, qualifier, energies.front(), console);
            const QString first = fromLocalPath(velora::result_paths(namedAfter, mode, qualifier).front());
            if (mode == velora::StoreMode::rech)
                result.gridPath = first;
            else
                result.observationPath = first;
        }
    } catch (const velora::VLError &error) {
        // Reset so that no path from a mode already written is handed back together with the
        // error.
        result = {};
        result.error = QStringLiteral("A változat nem számolható újra: %1").arg(fromCp1250(error.what()));
    }
    return result;
}
