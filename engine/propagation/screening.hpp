// Screening of one path by the obstacles between its ends: the attenuation
// Ke at 500 Hz, and on request the vegetation term Kn at 500 Hz along the
// path the sound takes. Nothing here throws; once a context is warm nothing
// allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/model.hpp"
#include "propagation/attenuation.hpp"
#include "propagation/screening_context.hpp"

namespace velora {

// A context with room for far more candidates than a path usually meets, so
// that its lists grow only on an extraordinary path instead of in the middle
// of a run whenever a path meets a few more obstacles than any before it.
// Allocates: a run makes one per worker before its first pair.
ScreeningContext reserved_screening_context();

struct ScreeningRequest {
    bool want_kn = false;
    // Reflections keep the reflecting edge from screening its own reflection.
    std::int64_t skip_obstacle = -1;
    std::uint64_t skip_edge = 0;
    // The pair's wind-corrected speed of sound: it sets the wavelength.
    double speed_of_sound_m_s = 340.0;
    // Obstacles whose ring holds the start point in plan: the sound cannot
    // be led round them, only over their sides.
    std::span<const std::size_t> start_inside;
};

struct ScreeningResult {
    double ke_500_db = 0.0;
    double kn_500_db = 0.0;  // 0 unless wanted and vegetation lies on the path
};

ScreeningResult screening(const Model& model, ScreeningContext& context, const PathPoint& source,
                          const PathPoint& receiver, const ScreeningRequest& request);

// Ke at a band centre from Ke at 500 Hz.
double ke_at(double ke_500_db, double frequency_hz);

}  // namespace velora
