#include "core/receiver_shares.h"

#include <QFile>

#include <cmath>

#include "core/cp1250.h"
#include "diagnostics/vl_error.hpp"
#include "resum/contribution_store.hpp"
#include "resum/receiver_resum.hpp"
#include "resum/source_factors.hpp"

double ReceiverShares::sharePercent(std::size_t source) const
{
    if (variantEnergy <= 0.0 || source >= sourceEnergy.size())
        return 0.0;
    return 100.0 * sourceEnergy[source] / variantEnergy;
}

ReceiverSharesRead readReceiverShares(const QString &storePath, std::uint64_t receiver,
                                      const std::vector<velora::SourceChange> &changes)
{
    try {
        velora::ContributionStoreReader reader(QFile::encodeName(storePath).toStdString());
        const velora::StoreHeader &header = reader.header();
        if (receiver >= header.receiver_count)
            return {std::nullopt, QStringLiteral("Nincs ilyen pont a hozzájárulások között.")};
        const velora::SourceFactors factors = velora::source_factors(header.sources, changes);
        reader.seek(receiver);
        velora::ReceiverRecord record;
        reader.next(record);
        ReceiverShares shares;
        shares.runEnergy = record.totals[0];
        std::vector<double> slotEnergy(header.slot_count);
        velora::resum_receiver(record, factors, header.slot_count, slotEnergy.data());
        shares.variantEnergy = slotEnergy[0];
        for (std::size_t s = 0; s < header.sources.size(); ++s)
            shares.sourceEnergy.push_back(factors.per_source[s] * record.energies[s * header.slot_count]);
        return {std::move(shares), QString()};
    } catch (const velora::VLError &error) {
        return {std::nullopt, fromCp1250(error.what())};
    }
}

std::optional<double> levelOfEnergy(double energy)
{
    if (!(energy > 0.0))
        return std::nullopt;
    return 10.0 * std::log10(energy);
}
