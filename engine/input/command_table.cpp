/*
 * Looks up the input language's command names in a fixed table of 22 name-handler pairs, and
 * implements two CommandLine helpers used while a handler runs.
 */
#include <array>

#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/commands.hpp"

namespace velora {
using namespace literals;

namespace {

// In the order the engine tests them.
constexpr std::array<CommandEntry, 22> command_table = {{
    {"ZINC", command_zinc}, {"ZPRN", command_zprn}, {"ZPOF", command_zpof},
    {"ZPFI", command_zpfi}, {"ZFFF", command_zfff}, {"ZVOF", command_zvof},
    {"ZVFF", command_zvff}, {"ZFAL", command_zfal}, {"ZGFF", command_zgff},
    {"ZEPT", command_zept}, {"ZMBF", command_zmbf}, {"ZNOV", command_znov},
    {"ZVIF", command_zvif}, {"ZREC", command_zrec}, {"ZVIP", command_zvip},
    {"ZTAM", command_ztam}, {"ZLEV", command_zlev}, {"ZCSV", command_zcsv},
    {"ZKRV", command_zkrv}, {"ZMIK", command_zmik}, {"ZFRT", command_zfrt},
    {"ZNDK", command_zndk},
}};

}  // namespace

// A linear scan with exact, case-sensitive comparison, so "zinc" finds nothing; a null result is
// reported by execute_line as a bad command name.
CommandHandler find_command(std::string_view name) {
    for (const CommandEntry& entry : command_table) {
        if (entry.name == name) return entry.handler;
    }
    return nullptr;
}

// Ends the echo line only in a non-quiet run, matching echo, which writes nothing when quiet.
void CommandLine::end_echo() {
    if (!quiet()) end_line(session.out);
}

// file.context is empty for the top-level file, so the text ends at the kind word there.
std::string CommandLine::element_context(std::string_view id, std::string_view kind_word) const {
    return cat({" a(z) ", id, " azonosítójú "_w, kind_word, file.context});
}

}  // namespace velora
