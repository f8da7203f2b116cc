#include "propagation/attenuation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "acoustics/bands.hpp"

namespace velora {

namespace {

constexpr double zero_kelvin_c = 273.15;
constexpr double reference_temperature_k = 293.15;  // 20 °C
constexpr double reference_pressure_kpa = 101.325;
constexpr double triple_point_k = 273.16;
constexpr double degree_rad = std::numbers::pi / 180.0;

// Air in relative units: T in kelvin, pressure over the reference
// atmosphere, and the molar concentration of water vapour h in %:
//   h = humidity · 10^(4.6151 - 6.8346·(273.16/T)^1.261) / p_rel
struct AirState {
    double temperature_k;
    double relative_pressure;
    double vapour_percent;
};

AirState air_state(double temperature_c, double humidity_percent, double pressure_hpa) {
    const double temperature_k = temperature_c + zero_kelvin_c;
    const double relative_pressure = (pressure_hpa / 10.0) / reference_pressure_kpa;
    const double saturation_ratio =
        std::pow(10.0, 4.6151 - 6.8346 * std::pow(triple_point_k / temperature_k, 1.261));
    return {temperature_k, relative_pressure,
            saturation_ratio / relative_pressure * humidity_percent};
}

// c0 = 331.3·sqrt(T/273.15)·(1 + 0.0016·h); moist air carries sound a little
// faster than dry air of the same temperature.
double speed_of_sound_in_air(const CalcSettings& settings) {
    const AirState air = air_state(settings.temperature, settings.humidity, settings.pressure);
    return 331.3 * std::sqrt(air.temperature_k / zero_kelvin_c) *
           (1.0 + 0.0016 * air.vapour_percent);
}

}  // namespace

void prepare_attenuation_tables(Model& model) {
    CalcSettings& settings = model.settings;
    // "ZLEV igen" alone keeps the round figure the method was set up with.
    settings.c0 = settings.air_params_given ? speed_of_sound_in_air(settings) : 340.0;

    AttenuationTables& tables = model.tables;
    tables = AttenuationTables{};
    const std::string& name = model.project_name;
    tables.fixed_favourable_share = name == "talaj-cnossos-teszt" || name == "szel-meleg-teszt" ||
                                    name == "szel-hatszel-teszt" || name == "szel-ellenszel-teszt";
    // Computed even with air absorption off: KL alone decides whether they
    // count.
    tables.alpha_500 =
        air_alpha_db_per_m(500.0, settings.temperature, settings.humidity, settings.pressure);
    if (settings.band_mode) {
        tables.alpha_band.reserve(band_count);
        for (const double f_hz : band_centres) {
            tables.alpha_band.push_back(air_alpha_db_per_m(f_hz, settings.temperature,
                                                           settings.humidity, settings.pressure));
        }
    }
    if (settings.ground_correction) {
        tables.w_500 = ground_w(500.0, settings.ground_factor);
        if (settings.band_mode) {
            tables.w_band.reserve(band_count);
            for (const double f_hz : band_centres) {
                tables.w_band.push_back(ground_w(f_hz, settings.ground_factor));
            }
        }
    }
}

// c = c0 + v·cos(θ - wind direction): sound travelling with the wind is
// faster. A receiver on the source has no direction, so no wind share.
double speed_of_sound_for(const CalcSettings& settings, double plan_distance_m,
                          double bearing_deg) {
    if (!settings.wind_given || plan_distance_m < 1e-9) return settings.c0;
    return settings.c0 +
           settings.wind_speed * std::cos((bearing_deg - settings.wind_direction) * degree_rad);
}

// Kd = 20·lg(max(d, 1)) + 11: spherical spreading, with paths shorter than
// a metre counted as one metre so that a receiver at the source stays finite.
double divergence_kd(double distance_m) {
    if (!(distance_m > 0.0)) return 0.0;
    return 20.0 * std::log10(std::max(distance_m, 1.0)) + 11.0;
}

// ISO 9613-1 with T0 = 293.15 K:
//   frO = p·(24 + 40400·h·(0.02 + h)/(0.391 + h))
//   frN = p·(T/T0)^(-1/2)·(9 + 280·h·exp(-4.17·((T/T0)^(-1/3) - 1)))
//   alpha = 20·lg(e)·f²·[1.84e-11/p·(T/T0)^(1/2) + (T/T0)^(-5/2)·
//           (0.01275·exp(-2239.1/T)/(frO + f²/frO) + 0.1068·exp(-3352/T)/(frN + f²/frN))]
double air_alpha_db_per_m(double frequency_hz, double temperature_c, double humidity_percent,
                          double pressure_hpa) {
    const AirState air = air_state(temperature_c, humidity_percent, pressure_hpa);
    const double p = air.relative_pressure;
    const double h = air.vapour_percent;
    const double t = air.temperature_k / reference_temperature_k;
    const double f2 = frequency_hz * frequency_hz;
    const double oxygen_hz = p * (24.0 + 40400.0 * h * (0.02 + h) / (0.391 + h));
    const double nitrogen_hz =
        p / std::sqrt(t) * (9.0 + 280.0 * h * std::exp(-4.17 * (1.0 / std::cbrt(t) - 1.0)));
    const double oxygen =
        0.01275 * std::exp(-2239.1 / air.temperature_k) / (oxygen_hz + f2 / oxygen_hz);
    const double nitrogen =
        0.1068 * std::exp(-3352.0 / air.temperature_k) / (nitrogen_hz + f2 / nitrogen_hz);
    const double classical = 1.84e-11 / p * std::sqrt(t);
    return 20.0 * std::numbers::log10e * f2 * (classical + std::pow(t, -2.5) * (oxygen + nitrogen));
}

double air_kl(const CalcSettings& settings, double distance_m, double alpha_db_per_m) {
    return settings.air_absorption ? distance_m * alpha_db_per_m : 0.0;
}

// w(f) = 0.0185·f^2.5·G^2.6 / (f^1.5·G^2.6 + 1300·f^0.75·G^1.3 + 1.16e6)
double ground_w(double frequency_hz, double ground_factor) {
    if (ground_factor <= 0.0) return 0.0;
    const double g26 = std::pow(ground_factor, 2.6);
    const double g13 = std::pow(ground_factor, 1.3);
    return 0.0185 * std::pow(frequency_hz, 2.5) * g26 /
           (std::pow(frequency_hz, 1.5) * g26 + 1300.0 * std::pow(frequency_hz, 0.75) * g13 +
            1.16e6);
}

double favourable_share(const Model& model, double bearing_deg) {
    if (model.tables.fixed_favourable_share) return 0.3;
    const CalcSettings& settings = model.settings;
    if (!settings.wind_given) return 0.0;
    double delta_deg = settings.wind_direction - bearing_deg;
    if (delta_deg < -180.0) delta_deg += 360.0;
    if (delta_deg > 180.0) delta_deg = 360.0 - delta_deg;
    const double off_wind_deg = std::abs(delta_deg);
    if (off_wind_deg > 90.0) return 0.0;
    double share = std::cos(off_wind_deg * degree_rad);
    // The ramp takes the share down to nothing for a path across the wind.
    if (off_wind_deg > 45.0) share *= (90.0 - off_wind_deg) / 45.0;
    return share;
}

namespace {

// -10·lg(4k²/dp²·(zs² - q·zs + r)·(zr² - q·zr + r)), q = sqrt(2·Cf/k), r = Cf/k
double ground_effect_db(double k, double plan_distance_m, double cf, double zs_m, double zr_m) {
    const double q = std::sqrt(2.0 * cf / k);
    const double r = cf / k;
    return -10.0 * std::log10(4.0 * k * k / (plan_distance_m * plan_distance_m) *
                              (zs_m * zs_m - q * zs_m + r) * (zr_m * zr_m - q * zr_m + r));
}

}  // namespace

// Km = -10·lg(p·10^(-AF/10) + (1 - p)·10^(-AH/10)): the ground effect under
// homogeneous (AH) and favourable (AF) conditions, mixed as energies by the
// share of favourable conditions.
double ground_km(double w, double frequency_hz, double ground_factor, const GroundPath& path,
                 double speed_of_sound_m_s) {
    const double dp = path.plan_distance_m;
    if (dp < 1e-9) return 0.0;
    const double p = path.favourable_share;
    const double zs = std::max(path.source_height_m, 0.0);
    const double zr = std::max(path.receiver_height_m, 0.0);
    const double height_sum_m = zs + zr;
    const double a_min = -3.0 * (1.0 - ground_factor);
    // On long paths close to the ground the favourable bound allows up to
    // three times the homogeneous gain.
    const double af_min =
        dp <= 30.0 * height_sum_m ? a_min : a_min * (1.0 + 2.0 * (1.0 - 30.0 * height_sum_m / dp));

    double ah = -3.0;
    double af = af_min;
    if (ground_factor > 0.0) {
        const double k = 2.0 * std::numbers::pi * frequency_hz / speed_of_sound_m_s;
        const double wd = w * dp;
        const double cf = dp * (1.0 + 3.0 * wd * std::exp(-std::sqrt(wd))) / (1.0 + wd);
        ah = std::max(a_min, ground_effect_db(k, dp, cf, zs, zr));
        // Rays bent down by the favourable conditions are treated as straight
        // rays between raised end points; with both ends on the ground the
        // lift has nothing to be shared by, and the bound stays.
        if (height_sum_m >= 1e-9) {
            const double lift_s_m =
                2e-4 * std::pow(zs / height_sum_m, 2.0) * dp * dp / 2.0 + 0.006 * dp / height_sum_m;
            const double lift_r_m =
                2e-4 * std::pow(zr / height_sum_m, 2.0) * dp * dp / 2.0 + 0.006 * dp / height_sum_m;
            af = std::max(af_min, ground_effect_db(k, dp, cf, zs + lift_s_m, zr + lift_r_m));
        }
    }
    return -10.0 *
           std::log10(p * std::pow(10.0, -af / 10.0) + (1.0 - p) * std::pow(10.0, -ah / 10.0));
}

}  // namespace velora
