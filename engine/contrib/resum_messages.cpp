/*
 * Prints the re-summing commands' refusal and store-age warning on the given stream, ending each
 * message with end_line.
 */
#include "contrib/resum_messages.hpp"

#include "common/file_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"

namespace velora {
using namespace literals;

int refuse_resum(std::string_view problem, std::string_view closing, std::ostream& out) {
    out << "HIBA: " << problem;
    end_line(out);
    out << closing;
    end_line(out);
    return resum_refused;
}

void warn_if_levels_edited(const Model& model, const StoreHeader& header, std::string_view store_path,
                           std::ostream& out) {
    // Equal hashes mean the store was made from the input as it stands, so nothing is printed.
    if (header.input_hash == model.input_hash) return;
    out << "FIGYELEM: a bemenet forrásszintjei vagy működési arányai változtak a(z) "_w
        << shown_file_name(store_path)
        << " elkészülte óta; a változások a tárban őrzött megadott értékekhez képest "
           "értendők."_w;
    end_line(out);
}

}  // namespace velora
