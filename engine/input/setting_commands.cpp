// ZTAM, ZLEV, ZCSV, ZKRV, ZMIK, ZFRT and ZNDK: the calculation settings.
// A switch is on only with the exact word "igen"; a later "nem" does not
// switch off what an earlier "igen" switched on.
#include "common/windows1250.hpp"
#include "input/commands.hpp"

namespace velora {
using namespace literals;

namespace {

// Compares the whole token, so "Igen" or "igen," reads as off just as "nem" or any other word
// does.
bool read_switch(FieldReader& fields) { return fields.read_token() == "igen"; }

void echo_switch(CommandLine& line, bool on) {
    line.echo(on ? "igen" : "nem");
    line.end_echo();
}

}  // namespace

void command_ztam(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    CalcSettings& settings = line.model().settings;
    const bool on = read_switch(fields);
    if (on) {
        settings.ground_correction = true;
        // The absorption factor uses a closed range, so both 0 and 1 are accepted.
        settings.ground_factor =
            fields.read_number_in("talaj elnyelési együttható"_w, 0, 1, RangeKind::closed);
        // Wind is optional but comes as a pair: once any token follows the factor, direction (0 to
        // 360) and speed (0 to 40) are both read, and wind_given is set only after both reads.
        if (fields.has_tokens()) {
            settings.wind_direction = fields.read_number_in("szélirány"_w, 0, 360, RangeKind::closed);
            settings.wind_speed = fields.read_number_in("szélsebesség"_w, 0, 40, RangeKind::closed);
            settings.wind_given = true;
        }
    }
    echo_switch(line, on);
}

void command_zlev(CommandLine& line) {
    line.echo(line.name, " -> ");
    FieldReader& fields = line.fields;
    CalcSettings& settings = line.model().settings;
    // The off case finishes its echo and returns at once; the on case writes "igen" before the
    // optional parameters and closes the echo only after them.
    if (!read_switch(fields)) {
        echo_switch(line, false);
        return;
    }
    settings.air_absorption = true;
    line.echo("igen");
    // Temperature, humidity and pressure are read as a group whenever anything follows the switch,
    // so a line cannot give only some of them.
    if (fields.has_tokens()) {
        settings.temperature = fields.read_number_in("hőmérséklet"_w, -50, 50, RangeKind::closed);
        settings.humidity = fields.read_number_in("levegő páratartalom"_w, 0, 100, RangeKind::closed);
        settings.pressure = fields.read_number_in("légnyomás"_w, 900, 1100, RangeKind::closed);
        settings.air_params_given = true;
    }
    line.end_echo();
}

void command_zcsv(CommandLine& line) {
    // The detail table belongs to observation-point runs only.
    if (line.session.options.run_mode != RunMode::vip) return;
    line.echo(line.name, " -> ");
    const bool on = read_switch(line.fields);
    if (on) line.model().settings.csv_detail = true;
    echo_switch(line, on);
}

void command_zkrv(CommandLine& line) {
    line.echo(line.name, " -> ");
    // The open range excludes both ends, so a factor of 0 is refused.
    line.model().settings.coord_factor =
        line.fields.read_number_in("váltószám"_w, 0, 1000000, RangeKind::open);
    line.fields.echo_ok();
}

void command_zmik(CommandLine& line) {
    line.echo(line.name, " -> ");
    const std::int32_t minutes =
        line.fields.read_integer_in("mentési időköz"_w, 0, 10000, RangeKind::open);
    line.model().settings.save_interval = minutes;
    line.echo("OK: ", minutes, " perc");
    line.end_echo();
}

void command_zfrt(CommandLine& line) {
    line.echo(line.name, " -> ");
    line.model().settings.calc_radius =
        line.fields.read_number_in("számítási körzet"_w, 0, 100000, RangeKind::open);
    line.fields.echo_ok();
}

void command_zndk(CommandLine& line) {
    line.echo(line.name, " -> ");
    line.model().settings.vegetation_exponent =
        line.fields.read_number_in("növényzet számítási kitevő"_w, 0, 1, RangeKind::closed);
    line.fields.echo_ok();
}

}  // namespace velora
