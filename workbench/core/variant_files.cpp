/*
 * Saves a variant's changes as CSV through a QSaveFile and reads variants and period tables back
 * with the engine's own readers. Each engine VLError becomes a user-facing sentence decoded from
 * CP1250. The three functions share no state.
 */
#include "core/variant_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "resum/source_changes.hpp"
#include "resum/source_factors.hpp"
#include "core/cp1250.h"
#include "core/path_bytes.h"
#include "diagnostics/vl_error.hpp"

QString saveVariantFile(const QString &path, const QString &inputPath,
                        const std::vector<velora::SourceChange> &changes)
{
    // QFileInfo equality compares the two file system entries, so the project input named another
    // way is refused too, before anything is opened.
    if (QFileInfo(path) == QFileInfo(inputPath))
        return QStringLiteral("A változat nem írhatja felül a bemenetet; adjon meg más fájlnevet!");
    const std::string text = velora::variant_csv_text(changes);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that only commit() puts in place, so a short write or
    // any failure leaves an earlier file at path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.commit())
        return QStringLiteral("A(z) %1 nem írható!").arg(QDir::toNativeSeparators(path));
    return {};
}

VariantFileRead readVariantFile(const QString &path)
{
    try {
        return {velora::read_variant_csv(pathBytes(path)), QString()};
    } catch (const velora::VLError &error) {
        return {{}, fromCp1250(error.what())};
    }
}

PeriodsFileRead readPeriodsFile(const QString &path, const std::vector<velora::StoredSource> &sources)
{
    try {
        std::vector<velora::PeriodRow> rows = velora::read_periods_csv(pathBytes(path));
        // source_factors runs only as a check: it throws on a period's changes the sources do not
        // accept, and its result is dropped, so one bad period refuses the whole table.
        for (const velora::Period period : {velora::Period::day, velora::Period::evening, velora::Period::night})
            velora::source_factors(sources, velora::period_changes(rows, period));
        return {std::move(rows), QString()};
    } catch (const velora::VLError &error) {
        return {{}, QStringLiteral("Az időszakok nem tölthetők be: %1").arg(fromCp1250(error.what()))};
    }
}
