/*
 * Loads a contribution store's A-weighted totals and per-source energies into a flat in-memory
 * table. It then answers one receiver's shares under a set of source changes by re-summing that
 * receiver's row with the engine's own routines. Engine errors become Hungarian messages instead
 * of exceptions. levelOfEnergy and sharePercent turn the resulting energies into dB and per cent.
 */
#include "core/receiver_shares.h"

#include <QFileInfo>

#include <cmath>

#include "core/cp1250.h"
#include "core/path_bytes.h"
#include "diagnostics/vl_error.hpp"
#include "resum/contribution_store.hpp"
#include "resum/receiver_resum.hpp"
#include "resum/source_factors.hpp"

double ReceiverShares::sharePercent(std::size_t source) const
{
    // A zero or negative variant total, or a source index past the table, gives 0 rather than a
    // division or an out-of-range read.
    if (variantEnergy <= 0.0 || source >= sourceEnergy.size())
        return 0.0;
    return 100.0 * sourceEnergy[source] / variantEnergy;
}

StoreShareTableRead readStoreShareTable(const QString &storePath, std::uint64_t limit_bytes)
{
    try {
        velora::ContributionStoreReader reader(pathBytes(storePath));
        const velora::StoreHeader &header = reader.header();
        const std::uint64_t sources = header.sources.size();
        const std::uint64_t perReceiver_bytes = sizeof(double) + sources * sizeof(float);
        // The limit is divided rather than multiplying the count, which cannot overflow. With 10
        // sources a receiver costs 8 + 40 = 48 bytes, so under 512 MiB a store of more than
        // 11,184,810 receivers is refused.
        if (header.receiver_count > limit_bytes / perReceiver_bytes) {
            return {nullptr, QStringLiteral("A(z) %1 túl nagy a kurzor alatti részesedéshez "
                                            "(%2 receptor, %3 forrás).")
                                 .arg(QFileInfo(storePath).fileName())
                                 .arg(header.receiver_count)
                                 .arg(sources)};
        }
        auto table = std::make_shared<StoreShareTable>();
        table->sources = header.sources;
        table->runEnergy.reserve(header.receiver_count);
        table->sourceEnergy.reserve(header.receiver_count * sources);
        velora::ReceiverRecord record;
        while (reader.next(record)) {
            table->runEnergy.push_back(record.totals[0]);
            for (std::uint64_t s = 0; s < sources; ++s)
                table->sourceEnergy.push_back(float(record.energies[s * header.slot_count]));
        }
        return {std::move(table), QString()};
    } catch (const velora::VLError &error) {
        return {nullptr, fromCp1250(error.what())};
    }
}

ReceiverSharesRead receiverShares(const StoreShareTable &table, std::uint64_t receiver,
                                  const std::vector<velora::SourceChange> &changes)
{
    if (receiver >= table.receiverCount())
        return {std::nullopt, QStringLiteral("Nincs ilyen pont a hozzájárulások között.")};
    try {
        const velora::SourceFactors factors = velora::source_factors(table.sources, changes);
        const std::size_t sources = table.sources.size();
        // The receiver as a store record of its A-weighted slot alone, so
        // that the engine's own re-sum adds it up.
        velora::ReceiverRecord record;
        record.totals = {table.runEnergy[receiver]};
        // The receiver's row starts at receiver × sources in the flat table.
        const float *stored = table.sourceEnergy.data() + receiver * sources;
        record.energies.assign(stored, stored + sources);
        ReceiverShares shares;
        shares.runEnergy = record.totals[0];
        // One slot is re-summed, so variantEnergy receives that one slot's total.
        velora::resum_receiver(record, factors, 1, &shares.variantEnergy);
        for (std::size_t s = 0; s < sources; ++s)
            shares.sourceEnergy.push_back(velora::scaled_energy(factors.per_source[s], record.energies[s]));
        return {std::move(shares), QString()};
    } catch (const velora::VLError &error) {
        return {std::nullopt, fromCp1250(error.what())};
    }
}

std::optional<double> levelOfEnergy(double energy)
{
    // Also catches zero, negative and NaN energies, which have no level.
    if (!(energy > 0.0))
        return std::nullopt;
    return 10.0 * std::log10(energy);
}
