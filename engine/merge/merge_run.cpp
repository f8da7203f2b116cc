/*
 * Carries out the merge program's three jobs on a site that has already been read: writing the
 * band plan, listing the planned bands still to compute, and joining band files into SITE.dat and
 * SITE.mxc. The merge first chooses its bands: the plan's bands when SITE.bands exists, or else
 * every band file found beside the input. It then reads and checks each band file and writes both
 * result files only when no problem has been found. Every refusal goes through `refuse`, which
 * prints one line per problem and ends with the exit code `merge_refused`. A plan that exists but
 * is unreadable or outdated blocks every job that reads it.
 */
#include "merge/merge_run.hpp"

#include <filesystem>
#include <iomanip>
#include <locale>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/file_names.hpp"
#include "common/grid_result_file.hpp"
#include "common/result_names.hpp"
#include "common/text_encoding.hpp"
#include "common/text_lines.hpp"
#include "common/whole_file.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "merge/band_content.hpp"
#include "merge/band_plan.hpp"
#include "merge/tiling.hpp"
#include "runs/grid_file_format.hpp"

namespace velora {
using namespace literals;

namespace fs = std::filesystem;

namespace {

std::string plan_path(const MergeSite& site) { return path_with_ext(site.input_path, result_suffix::band_plan); }

// Prints each problem as its own "HIBA: " line and then the closing sentence, so a single refusal
// shows every problem at once.
int refuse(const std::vector<std::string>& problems, std::string_view closing, std::ostream& err) {
    for (const std::string& problem : problems) {
        err << "HIBA: " << problem;
        end_line(err);
    }
    err << closing;
    end_line(err);
    return merge_refused;
}

// The bands a merge takes, and why it cannot take them. With a plan: the
// plan's bands, each file present and written after the plan. Without one:
// every band file found, tiling the grid.
struct BandSelection {
    std::vector<BandFile> bands;
    std::vector<std::string> problems;
};

// Uses the error_code overload, so a missing or unreadable file yields nothing instead of an
// exception.
std::optional<fs::file_time_type> modified_at(const std::string& path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

// A band file of a plan counts only when it was written after the plan:
// an older one is left from an earlier input or split of the same name.
bool written_after(const std::optional<fs::file_time_type>& written_at,
                   const std::optional<fs::file_time_type>& planned_at) {
    // Only a strictly older file is rejected, so a file with the same time as the plan counts.
    // When the plan's own time is unknown, any file that exists counts.
    return written_at && !(planned_at && *written_at < *planned_at);
}

// The plan, if there is one; an unreadable or outdated plan is a problem.
std::optional<BandPlan> read_plan(const MergeSite& site, std::vector<std::string>& problems) {
    const std::string path = plan_path(site);
    std::error_code error;
    // A missing plan is not a problem: it returns nothing and leaves `problems` empty, and callers
    // read that as "no plan". If the existence check itself fails, the result is the same.
    if (!fs::exists(path, error)) return std::nullopt;
    const std::optional<std::string> text = read_whole_file(path);
    const std::optional<BandPlan> plan = text ? parse_band_plan(*text) : std::nullopt;
    if (!plan) {
        problems.push_back(cat({shown_file_name(path), " nem olvasható sávterv; készítsen újat (--plan)"_w}));
        return std::nullopt;
    }
    // The plan is stale when the input hash or the grid size differs from what the site reads now;
    // either way the bands it lists can no longer be trusted.
    if (plan->input_hash != site.input_hash || plan->columns != site.grid.columns ||
        plan->rows != site.grid.rows) {
        std::string files;
        // Joins the changed file names with ", ", for example "a.inp, b.txt". When no single file
        // can be named, the parenthesis is left out.
        for (const std::string& name : changed_input_files(*plan, site)) {
            files += files.empty() ? name : ", " + name;
        }
        problems.push_back(cat({"a bemenet megváltozott a(z) "_w, shown_file_name(path), " sávterv óta"_w,
                                files.empty() ? "" : " (" + files + ")",
                                "; készítsen új tervet (--plan), és számolja újra a sávokat"_w}));
        return std::nullopt;
    }
    return plan;
}

BandSelection select_bands(const MergeSite& site) {
    BandSelection selection;
    const std::optional<BandPlan> plan = read_plan(site, selection.problems);
    // A bad plan ends the selection at this point; it never falls back to scanning for band files.
    if (!selection.problems.empty()) return selection;
    if (!plan) {
        selection.bands = find_band_files(site.input_path);
        // Without a plan, the band files found beside the input must tile the grid by themselves.
        selection.problems = tiling_problems(site.input_path, selection.bands, site.grid.rows);
        return selection;
    }
    std::vector<BandFile> planned;
    for (const RowBand& band : plan->bands) {
        // Paths are built from the range text without leading zeros, so only the names that the
        // plan's scripts would produce are looked at.
        planned.push_back({band, band_file_path(site.input_path, band_range_text(band))});
    }
    // The plan's bands are also checked for tiling, because a parsed plan may still leave rows out
    // or overlap them. Later problems are added after these.
    selection.problems = tiling_problems(site.input_path, planned, site.grid.rows);
    const std::optional<fs::file_time_type> planned_at = modified_at(plan_path(site));
    for (const BandFile& file : planned) {
        const std::optional<fs::file_time_type> written_at = modified_at(file.path);
        // Each planned file ends up as exactly one of three things: missing, older than the plan,
        // or taken.
        if (!written_at) {
            selection.problems.push_back(cat({"hiányzik: "_w, shown_file_name(file.path), " (sorok "_w,
                                              band_range_text(file.band), ")"}));
        } else if (!written_after(written_at, planned_at)) {
            selection.problems.push_back(
                cat({shown_file_name(file.path),
                     " régebbi a sávtervnél: egy korábbi számítás eredménye, számolja újra"_w}));
        } else {
            selection.bands.push_back(file);
        }
    }
    return selection;
}

BandContent read_band(const MergeSite& site, const BandFile& file, std::string& content) {
    GridFileRead read = read_grid_levels_file(file.path);
    // A file that cannot be read becomes a band with that problem and a level of 0.0.
    if (!read.ok()) return {read.short_problem(), 0.0};
    const BandContent band = check_band_content(read.levels, site.grid, site.coord_factor, file.band);
    // The content is handed over even when the check fails; callers use it only when the band is
    // sound.
    content = std::move(read.levels.content);
    return band;
}

}  // namespace

int plan_bands(const MergeSite& site, std::uint64_t rows_per_band, std::ostream& out,
               std::ostream& err) {
    const std::string path = plan_path(site);
    const BandPlan plan = make_band_plan(site, rows_per_band);
    const std::string text = band_plan_text(plan, site.input_path);
    const std::string shown = shown_file_name(path);
    // When the file on disk already holds the same text, it is left untouched. Rewriting it would
    // give it a newer time, and every band file written since would then count as older than the
    // plan.
    if (read_whole_file(path) == text) {
        out << shown << ": a sávterv változatlan, "_w << plan.bands.size() << " sáv"_w;
        end_line(out);
        return 0;
    }
    // A plan that cannot be written is a refusal (exit code 2), not a usage error.
    if (!write_whole_file(path, text)) {
        return refuse({cat({shown, " nem írható"_w})}, "A sávterv nem készült el."_w, err);
    }
    // For example, 25 rows with 10 rows per band gives 3 bands: 0-9, 10-19 and 20-24.
    out << shown << ": " << plan.bands.size() << " sáv, sávonként "_w << rows_per_band
        << " sor a(z) "_w << plan.rows << " sorból"_w;
    end_line(out);
    return 0;
}

int list_missing_bands(const MergeSite& site, std::ostream& out, std::ostream& err) {
    std::vector<std::string> problems;
    const std::optional<BandPlan> plan = read_plan(site, problems);
    // Unlike the merge, this job needs a plan: with no SITE.bands there is no list of bands to
    // compare against.
    if (!plan && problems.empty()) {
        problems.push_back(cat({"nincs sávterv: "_w, shown_file_name(plan_path(site)),
                                "; készítse el a --plan kapcsolóval"_w}));
    }
    if (!problems.empty()) return refuse(problems, "A hiányzó sávok nem állapíthatók meg."_w, err);
    const std::optional<fs::file_time_type> planned_at = modified_at(plan_path(site));
    for (const RowBand& band : plan->bands) {
        const BandFile file{band, band_file_path(site.input_path, band_range_text(band))};
        std::string content;
        // A band is listed when its file is missing, older than the plan, or reads as not sound.
        // Every planned file is read in full for this check.
        const bool usable = written_after(modified_at(file.path), planned_at) &&
                            read_band(site, file, content).sound();
        if (!usable) {
            out << band_range_text(band);
            end_line(out);
        }
    }
    // The exit code is 0 even when ranges are listed; empty output means every planned band is
    // ready.
    return 0;
}

int merge_bands(const MergeSite& site, std::ostream& out, std::ostream& err) {
    constexpr std::string_view nothing_written =
        "Az összefésülés elmaradt, eredményfájl nem készült."_w;
    const BandSelection selection = select_bands(site);
    // The refusal happens before any result file is opened.
    if (!selection.problems.empty()) return refuse(selection.problems, nothing_written, err);

    const std::string dat_path = path_with_ext(site.input_path, result_suffix::grid_levels);
    const std::string mxc_path = path_with_ext(site.input_path, result_suffix::grid_extents);
    std::vector<std::string> problems;
    double max_level_db = 0.0;
    const auto unwritable = [&](const std::string& path, std::string_view why) {
        return refuse({cat({shown_file_name(path), why})}, nothing_written, err);
    };
    // Both files complete before either is renamed, the ".mxc" last, as
    // the engine writes them.
    WholeFileWriter dat(dat_path);
    if (!dat.is_open()) return unwritable(dat_path, " nem írható"_w);
    // Every band is checked, so that one refusal names all bad bands.
    for (const BandFile& file : selection.bands) {
        std::string content;
        const BandContent band = read_band(site, file, content);
        if (!band.sound()) {
            problems.push_back(cat({shown_file_name(file.path), " (sorok "_w,
                                    band_range_text(file.band), "): ", band.problem}));
            continue;
        }
        // The maximum starts at 0.0, so it is never reported below 0.0.
        max_level_db = std::max(max_level_db, band.max_level_db);
        // Once one band has failed, nothing more is appended, but later bands are still checked.
        if (problems.empty()) dat.stream() << content;
    }
    if (!problems.empty()) return refuse(problems, nothing_written, err);
    if (!dat.finish()) return unwritable(dat_path, " nem írható"_w);
    WholeFileWriter mxc(mxc_path);
    // Uses the classic locale so the decimal separator is always '.', whatever the global locale
    // is.
    mxc.stream().imbue(std::locale::classic());
    mxc.stream() << std::fixed;
    write_grid_extents(mxc.stream(), site.grid, max_level_db);
    if (!mxc.finish()) return unwritable(mxc_path, " nem írható"_w);
    // SITE.dat is renamed first and SITE.mxc last.
    if (!dat.move_into_place()) return unwritable(dat_path, " nem nevezhető át"_w);
    if (!mxc.move_into_place()) return unwritable(mxc_path, " nem nevezhető át"_w);
    // With fixed and a precision of 1, the maximum prints with one decimal; for example, 63.47
    // prints as 63.5.
    out << shown_file_name(dat_path) << ", " << shown_file_name(mxc_path) << ": "
        << selection.bands.size() << " sávból "_w << site.grid.rows << " sor, max. dB = "_w
        << std::setprecision(1) << max_level_db;
    end_line(out);
    return 0;
}

}  // namespace velora
