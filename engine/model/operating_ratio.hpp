// A source's operating ratio: the share of the time it runs, in percent.
// The engine lowers the source's level by it when preparing the source, the
// re-sum scales the source's kept energy by it, and the workbench's plan
// shows the level as entered: all through these two functions. Nothing here
// throws.
#pragma once

namespace velora {

// The ratios the reader, a variant and a period table accept: 0 to 100 %.
inline constexpr double operating_ratio_min_pct = 0.0;
inline constexpr double operating_ratio_max_pct = 100.0;

// Whether `ratio_pct` lies within them (NaN does not).
constexpr bool operating_ratio_accepted(double ratio_pct) noexcept {
    return ratio_pct >= operating_ratio_min_pct && ratio_pct <= operating_ratio_max_pct;
}

// The share of its energy a source radiates at `ratio_pct`: ratio / 100 for
// 0 < ratio < 100, all of it (1) at 100 % or more and for a ratio without
// meaning (negative, NaN), which the reader never lets through. A ratio of
// 0 is a source that does not run; what that means is each caller's own
// (the engine gives it no level, a re-sum the factor 0).
double operating_ratio_share(double ratio_pct) noexcept;

// The same as a level change: 10·lg(ratio / 100) dB for 0 < ratio < 100,
// else 0 dB.
double operating_ratio_db(double ratio_pct) noexcept;

}  // namespace velora
