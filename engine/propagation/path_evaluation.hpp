// What the evaluation of one source-receiver pair works with: the receiver,
// the terms of one path, and the context of the worker evaluating it.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <span>
#include <string_view>

#include "model/model.hpp"
#include "propagation/attenuation.hpp"
#include "propagation/screening.hpp"

namespace velora {

// An observation point or a grid receptor; grid receptors have no id.
struct Receiver {
    Point position;
    double abs_height_m = 0.0;
    double rel_height_m = 0.0;  // above its own ground, for the ground term
    std::string_view id;
};

// The terms of one path, as the detail table prints them.
struct PathTerms {
    std::string_view source_name;
    std::string_view receiver_name;
    double frequency_hz = 500.0;
    std::string_view reflector_id;
    double reflector_absorption_db = 0.0;
    double lw_db = 0.0;
    double kir_db = 0.0;
    double distance_m = 0.0;
    double kd_db = 0.0;
    double kl_500_db = 0.0;
    double kl_db = 0.0;
    double km_500_db = 0.0;
    double km_db = 0.0;
    double ke_500_db = 0.0;
    double ke_db = 0.0;
    double kn_500_db = 0.0;
    double kn_db = 0.0;
    double kr_tobb_db = 0.0;  // nothing in the calculation sets it
    double level_db = 0.0;
};

// What the evaluations of one model by one worker share. The screening work
// area is the caller's (a run keeps one per worker) and serves one context at
// a time; making the context starts the work area on this model, so nothing
// found on a model evaluated before is taken for this one. The streams are
// set only by the single-threaded observation-point run.
struct EvaluationContext {
    EvaluationContext(const Model& evaluated_model, ScreeningContext& scratch)
        : model(evaluated_model), screening(scratch) {
        reset_for_new_model(screening);
    }

    const Model& model;
    ScreeningContext& screening;
    bool debug_detail = false;
    std::ostream* console = nullptr;  // per-path console lines
    std::ostream* csv = nullptr;      // open detail table
};

// The pair under evaluation, as every path of it sees it.
struct PairEvaluation {
    EvaluationContext& context;
    const Source& source;
    const Receiver& receiver;
    double speed_of_sound_m_s = 340.0;
    // Every path of the pair takes its ground term from the direct geometry,
    // so it is worked out for the first path that needs it and kept: slot 0
    // at 500 Hz, slot k + 1 in band k.
    GroundPath ground;
    // The obstacles holding the source in plan.
    std::span<const std::size_t> source_inside;
    mutable std::array<double, 32> ground_km_db{};
    mutable std::array<bool, 32> ground_km_known{};
};

}  // namespace velora
