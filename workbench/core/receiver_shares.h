// What the readout under the pointer needs of a contribution store, held in
// memory: read once per store (off the window's thread), then every step of
// the pointer is answered without the disk. Only the A-weighted slot is
// kept, never the bands, so a band-mode store costs no more than a
// single-number one; each source's energy as a float, which holds a share
// and a level to far better than the tenth of a dB and the tenth of a per
// cent they are shown with.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "resum/contribution_store.hpp"
#include "resum/source_changes.hpp"

struct StoreShareTable {
    std::vector<velora::StoredSource> sources;
    // Per receiver in the store's order: the run's own A-weighted energy.
    std::vector<double> runEnergy;
    // Receiver after receiver, each source's A-weighted energy at its
    // entered level and a ratio of 100 %.
    std::vector<float> sourceEnergy;

    std::uint64_t receiverCount() const { return runEnergy.size(); }
};

struct StoreShareTableRead {
    std::shared_ptr<const StoreShareTable> table;
    // Hungarian; empty when read.
    QString error;
};

// Above this much memory a store's table is not kept: the grid of a whole
// town with every source of it. The readout says so instead.
inline constexpr std::uint64_t storeShareTableLimit_bytes = std::uint64_t(512) << 20;

// The whole store at `storePath`, record after record. Nothing here throws
// but std::bad_alloc.
StoreShareTableRead readStoreShareTable(const QString &storePath,
                                        std::uint64_t limit_bytes = storeShareTableLimit_bytes);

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
    // Hungarian; empty when found.
    QString error;
};

// Receiver `receiver` (observation points in the input's order, or grid
// receptors in the store's order) under the variant `changes`. Nothing here
// throws but std::bad_alloc.
ReceiverSharesRead receiverShares(const StoreShareTable &table, std::uint64_t receiver,
                                  const std::vector<velora::SourceChange> &changes);

// 10·lg of an energy; none for no sound.
std::optional<double> levelOfEnergy(double energy);
