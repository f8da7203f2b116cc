// ZINC and ZPRN: inclusion of another input file, and the project name.
#include "common/file_names.hpp"
#include "common/windows1250.hpp"
#include "input/commands.hpp"
#include "input/input_reader.hpp"

namespace velora {
using namespace literals;

void command_zinc(CommandLine& line) {
    if (line.file.included) return;  // one level of inclusion only
    line.echo(line.name, " -> ");
    const std::string name = line.fields.read_text("fájlnév"_w);
    line.echo(name);
    line.end_echo();
    // Relative to the including file, whatever the working folder is.
    const std::string path = std::string(directory_part(line.file.path)) + name;
    parse_input(line.session, read_input_lines(path), path, true);
}

void command_zprn(CommandLine& line) {
    line.echo(line.name, " -> ");
    const std::string name = line.fields.read_token();
    if (name.empty()) line.fields.fail_missing("projektnév"_w);
    line.model().project_name = name;
    line.fields.echo_ok();
}

}  // namespace velora
