// ZPOF, ZPFI, ZFFF, ZVOF, ZVFF and ZGFF: the commands that define sources
// and the sound a noise barrier lets through.
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "acoustics/directivity.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/commands.hpp"
#include "input/level_reader.hpp"
#include "model/input_warnings.hpp"
#include "model/operating_ratio.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr double max_height_m = 10000.0;
constexpr double max_multi_reflection_db = 10.0;
constexpr double max_barrier_reduction_db = 90.0;
// Line sources of files made before the current method gave an emission
// level at one of these reference distances in place of field 8.
constexpr double old_reference_near_m = 7.5;
constexpr double old_reference_far_m = 25.0;

// The part of every source command before its own fields: count, id, the
// new record, the message context and the start of the echo.
Source& new_source(CommandLine& line, SourceKind kind, std::string_view kind_word) {
    // The count rises before anything is read, so the "#n" in the echo is the count after this
    // source, and the first source shows #1.
    InputCounts& counts = line.session.counts;
    counts.source_count += 1;
    const std::string id = line.fields.read_text("forrásazonosító"_w);
    Source& source = line.model().sources.emplace_back();
    source.id = id;
    source.origin = line.location();
    source.kind = kind;
    line.fields.msg_context = line.element_context(id, kind_word);
    line.echo("#", counts.source_count, " ", id, " -> ");
    // The reference points into model.sources, so a later emplace_back that reallocates the vector
    // would leave it dangling; each command finishes with it before another source is added.
    return source;
}

enum class RatioField { written, left_out, not_read };

RatioField read_operating_ratio(CommandLine& line, Source& source) {
    FieldReader& fields = line.fields;
    // Whether a token remains is checked before the read, so the marks and the returned kind tell
    // a typed ratio from one left out; the value read is narrowed to float.
    const bool written = fields.has_tokens();
    source.operating_ratio = static_cast<float>(
        fields.read_optional_number("működési időarány"_w, operating_ratio_max_pct,
                                    operating_ratio_min_pct, operating_ratio_max_pct));
    if (written) fields.mark_level_or_ratio();
    else fields.mark_absent_level_or_ratio();
    return written ? RatioField::written : RatioField::left_out;
}

// The tokens marked on a source's line are its sound power values and, when
// written, its operating ratio as the last one. The reader is given the
// tokens after the command name, which is token 0 of the line. A line with
// more tokens than the indexes hold (an area of tens of thousands of
// corners) records nothing rather than wrong places.
void record_entered_numbers(const FieldReader& fields, Source& source, RatioField ratio) {
    // Marked indexes count from the first field after the command name, so 1 is added to make them
    // indexes into the whole line.
    constexpr std::size_t first_field_token = 1;
    constexpr std::size_t max_token = std::numeric_limits<std::uint16_t>::max();
    const std::vector<std::size_t>& marked = fields.marked_tokens();
    // When the shifted last mark would not fit in 16 bits, the function returns and
    // entered_numbers is left as it was.
    if (!marked.empty() && marked.back() + first_field_token > max_token) return;
    Source::EnteredNumbers& numbers = source.entered_numbers;
    std::size_t level_count = marked.size();
    // A written ratio is the last mark, so it is split off and the rest are levels: marks {2,3,4}
    // with a written ratio give level tokens 3 and 4 and ratio token 5.
    if (ratio == RatioField::written) {
        --level_count;
        numbers.ratio_token = static_cast<std::uint16_t>(marked.back() + first_field_token);
    }
    numbers.level_tokens.reserve(level_count);
    for (std::size_t i = 0; i < level_count; ++i) {
        numbers.level_tokens.push_back(static_cast<std::uint16_t>(marked[i] + first_field_token));
    }
    // For not_read neither is set: no ratio token is stored and ratio_left_out stays false.
    numbers.ratio_left_out = ratio == RatioField::left_out;
}

double read_relative_height(CommandLine& line) {
    return line.fields.read_number_in("relatív magasság"_w, 0.0, max_height_m, RangeKind::closed);
}

// Splits like reading pieces one after another: empty pieces in the middle
// and at the start count, a separator at the end adds nothing.
std::vector<std::string> split_pieces(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, separator)) pieces.push_back(piece);
    return pieces;
}

// An emission level at a reference distance becomes a sound power per metre.
void convert_old_line_source(CommandLine& line, Source& source, double reference_m) {
    constexpr std::string_view warning =
        "  FIGYELEM: a bemeneti fájl valószínűleg még 2026 előtt készült, nem az EU-CNOSSOS "
        "előírásoknak megfelelően, ezért az adatok átszámításra kerülnek!  "_w;
    // The warning goes both to the session's output and to the model's warning list, so quiet
    // readers that discard the output still see it.
    line.session.out << warning;
    keep_warning(line.model(), line.location(), warning);
    // Adds 10·log10(π·r) to the total and to each band: for 7.5 m that is 10·log10(23.56), about
    // 13.7 dB; for 25 m 10·log10(78.54), about 18.95 dB.
    const double to_power_db = 10.0 * std::log10(std::numbers::pi * reference_m);
    source.lw += to_power_db;
    for (double& band_db : source.band_lw) band_db += to_power_db;
    // In the old layout the reference distance held field 8, so the correction comes as the next
    // field, and no operating ratio is read after it.
    source.multi_reflection = line.fields.read_number_in(
        "többszörös visszaverődés korrekció"_w, 0.0, max_multi_reflection_db, RangeKind::closed);
}

}  // namespace

void command_zpof(CommandLine& line) {
    line.echo(line.name, " -> ");
    Source& source = new_source(line, SourceKind::point, "pontforrásnál"_w);
    source.position = line.fields.read_point("X-koordináta"_w, "Y-koordináta"_w);
    source.rel_height = read_relative_height(line);
    read_level_or_spectrum(line.fields, source, LevelKind::sound_power, line.model().settings);
    record_entered_numbers(line.fields, source, read_operating_ratio(line, source));
    // Of the commands here, only ZPOF adds to source_index, and it stores the new source's
    // position, the last in the vector; ZPFI looks sources up there.
    line.model().source_index.insert(source.id, line.model().sources.size() - 1);
    line.fields.echo_ok();
    line.session.counts.has_source = true;
}

void command_zpfi(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    Model& model = line.model();
    const std::string id = fields.read_text("forrásazonosító"_w);
    // The id is read before this check, so a ZPFI that comes before any source gets this general
    // message instead of an unknown-id one.
    if (model.sources.empty()) {
        throw VLError("Nincs még megadva forrás, amihez az irányítottság rendelhető lenne!"_w);
    }
    const std::optional<std::size_t> position = model.source_index.find(id);
    if (!position) fields.fail_bad("forrásazonosító"_w, id);
    Source& source = model.sources[*position];
    fields.msg_context = line.element_context(id, "pontforrásnál"_w);

    // fmod keeps the sign of its input: 450 becomes 90, while -90 stays -90.
    source.orientation = std::fmod(fields.read_number("irányszög"_w), 360.0);
    const std::string data = fields.read_text("irányítottsági adatok"_w);
    // The pairs are cleared first, so a repeated ZPFI for the same source replaces the earlier
    // table instead of adding to it.
    source.directivity_pairs.clear();
    // Data such as "0:3;90:-2" splits into the pieces "0:3" and "90:-2", each split at ':' into
    // direction and deviation; parts after the second are ignored, and an empty piece from ";;"
    // has too few parts.
    for (const std::string& piece : split_pieces(data, ';')) {
        const std::vector<std::string> parts = split_pieces(piece, ':');
        if (parts.size() < 2) fields.fail_bad("irányítottsági adatpár"_w, piece);
        const double direction_deg = fields.number_from_text("irányítottsági irány"_w, parts[0]);
        const double deviation_db = fields.number_from_text("irányítottsági eltérés"_w, parts[1]);
        // Each direction is stored as an index taken relative to the source's orientation, so the
        // orientation must be read before the pairs.
        source.directivity_pairs.push_back(
            {directivity_index(direction_deg, source.orientation), deviation_db});
    }
    source.has_directivity = true;
    line.echo("#(", id, ") -> OK");
    line.end_echo();
}

void command_zfff(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    Source& source = new_source(line, SourceKind::facade, "függőleges felületi forrásnál"_w);
    source.building_id = fields.read_text("épületazonosító"_w);
    // The side number is checked as 1 to 10000, then widened to the unsigned 64-bit field.
    source.building_side = static_cast<std::uint64_t>(
        fields.read_integer_in("épület oldalszáma"_w, 1, 10000, RangeKind::closed));
    source.facade_x = fields.read_number_in("homlokzati X-koordináta"_w, 0, 10000, RangeKind::closed);
    source.facade_y = fields.read_number_in("homlokzati Y-koordináta"_w, 0, 10000, RangeKind::closed);
    // Width and height use open ranges, so a zero size is refused, whereas a facade position of
    // exactly 0 is accepted.
    source.facade_width = fields.read_number_in("szélesség"_w, 0, 10000, RangeKind::open);
    source.facade_height = fields.read_number_in("magasság"_w, 0, 10000, RangeKind::open);
    CalcSettings& settings = line.model().settings;
    // Sound power comes before sound reduction, and both come before the ratio, so the ratio stays
    // the last marked token.
    read_level_or_spectrum(fields, source, LevelKind::sound_power, settings);
    read_level_or_spectrum(fields, source, LevelKind::sound_reduction, settings);
    record_entered_numbers(fields, source, read_operating_ratio(line, source));
    fields.echo_ok();
    line.session.counts.has_source = true;
}

void command_zvof(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    Source& source = new_source(line, SourceKind::line, "vonalforrásnál"_w);
    source.end1 = fields.read_point("1. végpont X-koordinátája"_w, "1. végpont Y-koordinátája"_w);
    source.end2 = fields.read_point("2. végpont X-koordinátája"_w, "2. végpont Y-koordinátája"_w);
    // Endpoints that differ by less than 1e-9 in both coordinates count as the same point.
    if (std::abs(source.end2.x - source.end1.x) < 1e-9 &&
        std::abs(source.end2.y - source.end1.y) < 1e-9) {
        fields.fail_bad("2. végpont"_w, fields.point_text(),
                        "egybeesik az 1. végponttal, a vonalforrás hossza így nulla"_w);
    }
    source.rel_height = read_relative_height(line);
    read_level_or_spectrum(fields, source, LevelKind::sound_power, line.model().settings);

    constexpr std::string_view multi_name = "többszörös visszaverődés korrekció"_w;
    // Field 8 is read without a range first, because exactly 7.5 or 25 marks an old line; a
    // correction of exactly 7.5 dB, though inside 0 to 10, is therefore taken as a reference
    // distance.
    const double field8 = fields.read_number(multi_name);
    if (field8 == old_reference_near_m || field8 == old_reference_far_m) {
        convert_old_line_source(line, source, field8);
        // Old lines carry no operating ratio, so the entered numbers are recorded as not_read.
        record_entered_numbers(fields, source, RatioField::not_read);
    } else {
        fields.check_range(multi_name, field8, 0.0, max_multi_reflection_db, RangeKind::closed);
        source.multi_reflection = field8;
        record_entered_numbers(fields, source, read_operating_ratio(line, source));
    }
    // Line sources always get an element size of 1.0; only ZVFF reads one from the input.
    source.element_size = 1.0;
    fields.echo_ok();
    line.session.counts.has_source = true;
}

void command_zvff(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    Source& source = new_source(line, SourceKind::area, "vízszintes felületi forrásnál"_w);
    CornerRing ring = fields.read_corners(false);
    source.corner_count = ring.corner_count;
    source.corners = std::move(ring.corners);
    source.rel_height = read_relative_height(line);
    read_level_or_spectrum(fields, source, LevelKind::sound_power, line.model().settings);
    record_entered_numbers(fields, source, read_operating_ratio(line, source));
    // The element size is the last field, read after the operating ratio.
    source.element_size = fields.read_optional_number("elemméret"_w, 0.0, 1.0, 100.0);
    fields.echo_ok();
    line.session.counts.has_source = true;
}

void command_zgff(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    Model& model = line.model();
    const std::string id = fields.read_text("falazonosító"_w);
    const std::optional<std::size_t> position = model.obstacle_index.find(id);
    if (!position) fields.fail_bad("falazonosító"_w, id);
    Obstacle& wall = model.obstacles[*position];
    fields.msg_context = line.element_context(id, "zajgátló falnál"_w);

    // A temporary Source only gives read_level_or_spectrum somewhere to put the reduction; its
    // other fields are thrown away, and its returned text is what the range error below quotes.
    Source reduction_record;
    const std::string first_token = read_level_or_spectrum(
        fields, reduction_record, LevelKind::sound_reduction, model.settings);
    wall.reduction = reduction_record.reduction;
    // Band values replace the wall's only when this line gave a spectrum; otherwise any earlier
    // bands stay.
    if (!reduction_record.band_reduction.empty()) {
        wall.band_reduction = reduction_record.band_reduction;
    }
    // The negated test also fails a NaN reduction; it runs after the assignment, so the wall
    // already holds the value when the error is raised.
    if (!(wall.reduction > 0.0 && wall.reduction < max_barrier_reduction_db)) {
        fields.fail_bad("hanggátlás"_w, first_token,
                        range_detail(0.0, max_barrier_reduction_db, RangeKind::open));
    }
    // The load source id is taken as a raw token and is not looked up here.
    wall.load_source_id = fields.read_token();
    // The echo shows the wall's 1-based position among the obstacles.
    line.echo("#", *position + 1, " ", wall.load_source_id, " -> OK");
    line.end_echo();
    model.settings.barrier_loads = true;
}

}  // namespace velora
