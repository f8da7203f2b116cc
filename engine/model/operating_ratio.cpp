#include "model/operating_ratio.hpp"

#include <cmath>

namespace velora {

double operating_ratio_share(double ratio_pct) noexcept {
    if (!(ratio_pct > 0.0) || ratio_pct >= 100.0) return 1.0;
    return ratio_pct / 100.0;
}

double operating_ratio_db(double ratio_pct) noexcept {
    // Exactly 0 dB where the share is all of the energy.
    return 10.0 * std::log10(operating_ratio_share(ratio_pct));
}

}  // namespace velora
