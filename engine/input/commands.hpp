// The 22 commands of the input language and what one of them sees while it
// runs. Commands throw VLError through the FieldReader's messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/field_reader.hpp"
#include "input/input_session.hpp"

namespace velora {

// The file whose line is being executed.
struct InputFile {
    std::string path;
    std::string name;     // file-name part, for messages
    std::string context;  // "" or ", a(z) <name> fájlban"
    bool included = false;
    std::uint32_t index = 0;  // among the files the reader opened
};

struct CommandLine {
    InputSession& session;
    const InputFile& file;
    std::string_view name;
    FieldReader& fields;
    std::uint32_t line_number = 0;

    Model& model() { return session.model; }
    // What the elements this line makes, and its warnings, point back to.
    InputLocation location() const { return {file.index, line_number}; }
    bool quiet() const { return session.quiet(); }
    // Writes echo pieces unless the run is quiet; the line is flushed by
    // echo_ok or end_echo.
    template <typename... Pieces>
    void echo(const Pieces&... pieces) {
        if (!quiet()) (session.out << ... << pieces);
    }
    void end_echo();
    // " a(z) <id> azonosítójú <kind word><file context>"
    std::string element_context(std::string_view id, std::string_view kind_word) const;
};

using CommandHandler = void (*)(CommandLine&);

struct CommandEntry {
    std::string_view name;
    CommandHandler handler;
};

// The handler of an exact (upper-case) command name, or null.
CommandHandler find_command(std::string_view name);

// The handlers, one file per group of commands.
void command_zinc(CommandLine& line);
void command_zprn(CommandLine& line);
void command_zpof(CommandLine& line);
void command_zpfi(CommandLine& line);
void command_zfff(CommandLine& line);
void command_zvof(CommandLine& line);
void command_zvff(CommandLine& line);
void command_zfal(CommandLine& line);
void command_zgff(CommandLine& line);
void command_zept(CommandLine& line);
void command_zmbf(CommandLine& line);
void command_znov(CommandLine& line);
void command_zvif(CommandLine& line);
void command_zrec(CommandLine& line);
void command_zvip(CommandLine& line);
void command_ztam(CommandLine& line);
void command_zlev(CommandLine& line);
void command_zcsv(CommandLine& line);
void command_zkrv(CommandLine& line);
void command_zmik(CommandLine& line);
void command_zfrt(CommandLine& line);
void command_zndk(CommandLine& line);

}  // namespace velora
