/*
 * Handlers for recognised commands that take their CommandLine and do nothing with it. No field is
 * read and nothing is echoed, and neither the model nor the session changes through them, so the
 * rest of such a line is left unread.
 */
#include "input/commands.hpp"

namespace velora {

// Recognised commands whose fields are not read yet.
void command_zinc(CommandLine&) {}
void command_zprn(CommandLine&) {}
void command_zpof(CommandLine&) {}
void command_zpfi(CommandLine&) {}
void command_zfff(CommandLine&) {}
void command_zvof(CommandLine&) {}
void command_zvff(CommandLine&) {}
void command_zfal(CommandLine&) {}
void command_zgff(CommandLine&) {}
void command_zept(CommandLine&) {}
void command_zmbf(CommandLine&) {}
void command_znov(CommandLine&) {}
void command_zvif(CommandLine&) {}
void command_zrec(CommandLine&) {}
void command_zvip(CommandLine&) {}
void command_ztam(CommandLine&) {}
void command_zlev(CommandLine&) {}
void command_zcsv(CommandLine&) {}
void command_zkrv(CommandLine&) {}
void command_zmik(CommandLine&) {}
void command_zfrt(CommandLine&) {}
void command_zndk(CommandLine&) {}

}  // namespace velora
