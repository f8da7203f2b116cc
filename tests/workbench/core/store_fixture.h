// Small contribution stores for the workbench's tests, written by the
// engine's own writer: band mode (32 slotCount), every energy made of the
// receiver's and the source's number so that each is told apart.
#pragma once

#include <QFile>
#include <QString>

#include <vector>

#include "resum/contribution_store.hpp"

// The energy source `source` delivers at receiver `receiver` in `slot`.
inline double fixtureEnergy(std::uint64_t receiver, std::size_t source, std::size_t slot, double scale)
{
    return scale * double((receiver + 1) * 100 + (source + 1) * 10 + slot);
}

inline velora::StoreHeader fixtureHeader(std::uint64_t receivers, std::uint64_t inputHash = 7)
{
    velora::StoreHeader header;
    header.mode = velora::StoreMode::rech;
    header.band_mode = true;
    header.slot_count = 32;
    header.input_hash = inputHash;
    for (const char *id : {"P1", "P2", "L1"}) {
        velora::StoredSource source;
        source.id = id;
        header.sources.push_back(source);
    }
    header.receiver_count = receivers;
    return header;
}

// Each receiver's total is the sum of its sources' energies, slot by slot.
inline void writeFixtureStore(const QString &path, const velora::StoreHeader &header, double scale = 1.0)
{
    velora::ContributionStoreWriter writer(QFile::encodeName(path).toStdString(), header);
    const std::size_t slotCount = header.slot_count;
    const std::size_t sources = header.sources.size();
    for (std::uint64_t r = 0; r < header.receiver_count; ++r) {
        std::vector<double> totals(slotCount, 0.0);
        std::vector<double> energies(sources * slotCount);
        for (std::size_t s = 0; s < sources; ++s)
            for (std::size_t k = 0; k < slotCount; ++k) {
                energies[s * slotCount + k] = fixtureEnergy(r, s, k, scale);
                totals[k] += energies[s * slotCount + k];
            }
        writer.append(totals.data(), energies.data());
    }
    writer.commit();
}
