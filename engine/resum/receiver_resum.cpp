/*
 * Re-sums one receiver's slots, copying the kept totals when no factor changed, else adding each
 * source's stored energies scaled through scaled_energy.
 */
#include "resum/receiver_resum.hpp"

namespace velora {

void resum_receiver(const ReceiverRecord& record, const SourceFactors& factors,
                    std::size_t slot_count, double* energy_out) noexcept {
    if (!factors.changed) {
        for (std::size_t k = 0; k < slot_count; ++k) energy_out[k] = record.totals[k];
        return;
    }
    for (std::size_t k = 0; k < slot_count; ++k) energy_out[k] = 0.0;
    const double* energies = record.energies.data();
    const std::size_t sources = factors.per_source.size();
    for (std::size_t s = 0; s < sources; ++s) {
        const double factor = factors.per_source[s];
        // Energies are laid out source-major: source s fills slots s×slot_count up to the next
        // source's start.
        const double* source_energy = energies + s * slot_count;
        for (std::size_t k = 0; k < slot_count; ++k) energy_out[k] += scaled_energy(factor, source_energy[k]);
    }
}

}  // namespace velora
