#include "program/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

unsigned default_worker_count(unsigned hardware_threads) {
    if (hardware_threads == 0) return 1;
    return std::max(1u, static_cast<unsigned>(hardware_threads * 0.8));
}

int parse_option_integer(std::string_view text) {
    // The number becomes part of result file names, so nothing but a sign and
    // digits may pass (std::stoi alone would accept "5/../x").
    std::size_t digits_from = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const bool only_digits =
        text.size() > digits_from &&
        std::all_of(text.begin() + digits_from, text.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    if (!only_digits) throw std::invalid_argument("stoi");
    return std::stoi(std::string(text));
}

std::optional<unsigned> cpu_worker_count(std::string_view count_text, unsigned hardware_threads) {
    int requested = 0;
    try {
        requested = parse_option_integer(count_text);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
    // A negative count, taken as unsigned, is huge and so becomes the
    // hardware count, like any other count beyond it.
    const auto count = static_cast<unsigned>(requested);
    return count > hardware_threads ? hardware_threads : count;
}

void apply_option_word(RunOptions& options, std::string_view word, unsigned hardware_threads) {
    if (word == "--debug" || word == "--debug0") {
        options.debug_detail = true;
    } else if (word == "teszt") {
        options.test_run = true;
    } else if (word == "alapkiir") {
        options.basic_print = true;
    } else if (word.find("--cpu=") != std::string_view::npos) {
        const std::string_view number = word.size() > 6 ? word.substr(6) : std::string_view();
        const std::optional<unsigned> count = cpu_worker_count(number, hardware_threads);
        // The engine's run ends as the standard conversion would end it.
        if (!count) throw std::invalid_argument("stoi");
        options.worker_count = *count;
    } else {
        const std::size_t dash = word.find('-');
        if (dash == std::string_view::npos) {
            options.row_first = options.row_last = parse_option_integer(word);
        } else {
            options.row_first = parse_option_integer(word.substr(0, dash));
            options.row_last = parse_option_integer(word.substr(dash + 1));
        }
        if (options.row_last < options.row_first) {
            throw VLError("rosszul megadott sorszám határok!"_w);
        }
        options.row_range_given = true;
        options.quiet_output = true;
        options.row_range_text = std::string(word);
        options.progress_rows = std::max(5, (options.row_last - options.row_first) / 10);
        options.worker_count = 1;
    }
}

}  // namespace velora
