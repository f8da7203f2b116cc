// Attenuation terms of one propagation path that do not come from
// screening: divergence, air absorption, ground and meteorology, vegetation;
// and the speed of sound they use. Attenuations are in dB, positive when they
// lower the level. Nothing here throws; nothing on the per-path functions
// allocates.
#pragma once

#include <cstddef>
#include <vector>

#include "model/model.hpp"

namespace velora {

// Base speed of sound (settings.c0), air absorption per band and the ground
// parameter per band, once per run before any path.
void prepare_attenuation_tables(Model& model);

// Speed of sound of a path, m/s: the base speed plus the wind component
// along source -> receiver, given by its plan length and compass bearing.
double speed_of_sound_for(const CalcSettings& settings, double plan_distance_m,
                          double bearing_deg);

// Kd for a 3-D path length.
double divergence_kd(double distance_m);

// Air absorption coefficient alpha(f) in dB/m by the ISO 9613-1 formula.
double air_alpha_db_per_m(double frequency_hz, double temperature_c, double humidity_percent,
                          double pressure_hpa);

// KL = d·alpha when air absorption is on, else 0.
double air_kl(const CalcSettings& settings, double distance_m, double alpha_db_per_m);

// Ground parameter w(f) for ground factor G.
double ground_w(double frequency_hz, double ground_factor);

// Share p of favourable propagation conditions for a path with this bearing
// (after `prepare_attenuation_tables`).
double favourable_share(const Model& model, double bearing_deg);

struct GroundPath {
    double source_height_m = 0.0;    // above the source's own ground
    double receiver_height_m = 0.0;  // above the receiver's own ground
    double plan_distance_m = 0.0;
    double favourable_share = 0.0;   // p
};

// Km at one frequency, homogeneous and favourable conditions weighted by p.
double ground_km(double w, double frequency_hz, double ground_factor, const GroundPath& path,
                 double speed_of_sound_m_s);

// A point of a path: plan position and absolute height.
struct PathPoint {
    Point plan;
    double z_m = 0.0;
};

struct VegetationCrossing {
    double s_m = 0.0;     // plan distance from the start
    double top_m = 0.0;   // vegetation top there
    double path_z_m = 0.0;
};

// The caller's reusable work lists of `vegetation_length`.
struct VegetationScratch {
    std::vector<VegetationCrossing> crossings;
    std::vector<std::size_t> blocks;  // near the segment, in list order
};

// Length of the segment A-B inside vegetation blocks. Allocates nothing once
// the scratch lists have grown to what the site needs.
double vegetation_length(const Model& model, const PathPoint& a, const PathPoint& b,
                         VegetationScratch& scratch);

// Kn at 500 Hz for a length through vegetation (beyond 200 m the length
// counts with the input's exponent), and Kn at another frequency.
double vegetation_kn500(const CalcSettings& settings, double length_m);
double vegetation_kn(double kn500_db, double frequency_hz);

}  // namespace velora
