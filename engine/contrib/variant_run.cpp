/*
 * Re-sums every contribution store beside the input with one set of source factors built from the
 * variant's changes, and writes each store's results under the variant's qualifier. The first
 * phase resolves the qualifier, reads the model, re-sums each store and checks all target paths,
 * so a refusal there leaves no file. The second phase writes and records the files, and removes
 * those begun if any write fails. Each store whose header hash differs from the input's gets a
 * warning.
 */
#include "contrib/variant_run.hpp"

#include <filesystem>

#include "common/file_names.hpp"
#include "common/windows1250.hpp"
#include "contrib/resum_messages.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "resum/resummed_results.hpp"
#include "resum/site_model.hpp"
#include "resum/site_stores.hpp"
#include "resum/source_factors.hpp"
#include "resum/variant_names.hpp"
#include "resum/written_record.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr std::string_view not_written = "A változat nem készült el, eredményfájl nem íródott."_w;

struct StoreVariant {
    StoreMode mode;
    ResummedEnergies result;
};

}  // namespace

int run_variant_changes(const std::string& input_path, const std::string& variant_name,
                        const std::vector<SourceChange>& changes, std::ostream& out) {
    set_console_format(out);
    std::string qualifier;
    Model model;
    std::vector<StoreVariant> variants;
    try {
        // Resolved first, so a bad variant name is refused before the model or any store is read.
        qualifier = variant_qualifier(input_path, variant_name);
        model = read_contrib_model(input_path);
        std::vector<OpenedStore> stores = open_site_stores(model, input_path);
        for (OpenedStore& store : stores) {
            const StoreHeader& header = store.reader->header();
            const SourceFactors factors = source_factors(header.sources, changes);
            // resum_store gets a single factor set, so front() is its only result.
            variants.push_back({header.mode, std::move(resum_store(*store.reader, {factors}).front())});
            warn_if_levels_edited(model, header, store.path, out);
        }
        for (const StoreVariant& variant : variants) {
            // Every store's paths are checked before the first write, so the variant is not partly
            // written next to an unrecorded file.
            refuse_unrecorded_files(input_path, result_paths(input_path, variant.mode, qualifier));
        }
    } catch (const VLError& error) {
        return refuse_resum(error.what(), not_written, out);
    }

    std::vector<std::string> written;
    try {
        for (const StoreVariant& variant : variants) {
            end_line(out);
            out << "VÁLTOZAT: "_w << shown_file_name(variant_name);
            end_line(out);
            const std::vector<std::string> paths = result_paths(input_path, variant.mode, qualifier);
            // Listed before writing, so a failure inside write_resummed_results still lets this
            // store's files be removed.
            written.insert(written.end(), paths.begin(), paths.end());
            write_resummed_results(model, input_path, variant.mode, qualifier, variant.result, out);
        }
        // Only complete variants are recorded, after all stores are written.
        record_written_files(input_path, written);
    } catch (const VLError& error) {
        // A variant is whole or absent: what its other store wrote goes too.
        remove_begun_files(written);
        return refuse_resum(error.what(), not_written, out);
    }
    return 0;
}

int run_variant(const std::string& input_path, const std::string& csv_path, std::ostream& out) {
    std::vector<SourceChange> changes;
    try {
        changes = read_variant_csv(csv_path);
    } catch (const VLError& error) {
        // Set here because run_variant_changes, which sets it otherwise, is not reached when the
        // CSV fails.
        set_console_format(out);
        return refuse_resum(error.what(), "A változat nem készült el, eredményfájl nem íródott."_w, out);
    }
    return run_variant_changes(input_path, variant_name_of(csv_path), changes, out);
}

}  // namespace velora
