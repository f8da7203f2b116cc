// velora4-draft's run: the input read and prepared as the engine does it,
// the draft map computed, and SITE-vazlat.dat / .mxc written by the engine's
// grid writers. Returns the process exit code (1 for a wrong command line or
// missing basic data, 3 after an error, which it prints as the engine
// does); lets no standard exception out.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "draft/draft_map.hpp"
#include "runs/site_preparation.hpp"

namespace velora {

// Applies one option word ("--cpu=N", "--lepes=K", "--kuszob-db=T",
// "--szog-fok=A", A in 0..45 degrees, 0 taking line sources element by element);
// false for a word it does not know or a value out of range. "--cpu=N"
// means what it means to the engine (cpu_worker_count), 0 one thread.
bool apply_draft_option(std::string_view word, DraftSettings& settings, unsigned hardware_threads);

// "39254" as "39 254", as the console groups large counts.
std::string grouped_count(std::uint64_t count);

// `arguments` holds the program path first. `search` is for the tests that
// prove the index finds what the plain loops find, spans included.
int run_draft(const std::vector<std::string>& arguments, std::ostream& out,
              ObstacleSearch search = ObstacleSearch::indexed);

}  // namespace velora
