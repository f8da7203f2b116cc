// One receiver's sources as a variant has them, read from a contribution
// store without reading the records before it: the share column of the
// variant table and the level of the point the user looks at.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "resum/source_changes.hpp"

struct ReceiverShares {
    // A-weighted energy of each of the store's sources under the variant.
    std::vector<double> sourceEnergy;
    // The run's own total and the variant's, as energies (0: no sound).
    double runEnergy = 0.0;
    double variantEnergy = 0.0;

    // The source's share of the variant's total in %; 0 where there is no sound.
    double sharePercent(std::size_t source) const;
};

struct ReceiverSharesRead {
    std::optional<ReceiverShares> shares;
    // Hungarian; empty when read.
    QString error;
};

// Receiver `receiver` (observation points in the input's order, or grid
// receptors row by row from the top) of the store at `storePath`. Nothing
// here throws but std::bad_alloc.
ReceiverSharesRead readReceiverShares(const QString &storePath, std::uint64_t receiver,
                                      const std::vector<velora::SourceChange> &changes);

// 10·lg of an energy; none for no sound.
std::optional<double> levelOfEnergy(double energy);
