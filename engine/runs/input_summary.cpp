/*
 * Prints a report of the processed input in a fixed order: project name, sources, walls, buildings
 * and terrain levels, vegetation blocks, horizontal reflectors, observation points, the receptor
 * grid, and then the ground, air and other settings. Each kind of entry has its own print
 * function, which writes straight to the stream and sets its precision before the values that need
 * it. Sections with nothing in them, and settings equal to their marker values, are left out. The
 * band levels and band reductions get lines of their own.
 */
#include "runs/input_summary.hpp"

#include <cmath>
#include <cstddef>
#include <iomanip>
#include <string>
#include <string_view>
#include <vector>

#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"

// The stream's precision is deliberately never restored: a value printed
// without an explicit precision shows as many decimals as the value before
// it, across lines and blocks, and users compare these reports run by run.

namespace velora {
using namespace literals;

namespace {

// A vegetation exponent of exactly 0.5 prints nothing, and neither does a calculation radius of
// exactly the next value. Any other value is listed.
constexpr double unchanged_vegetation_exponent = 0.5;
constexpr double unlimited_radius_m = 100000.0;
constexpr double facade_total_level_marker_db = -6.0;
constexpr std::size_t directivity_degrees = 360;

// A line and its elements share one word. Every kind without a case of its own, point included, is
// reported as a point.
std::string_view kind_word(SourceKind kind) {
    switch (kind) {
        case SourceKind::line:
        case SourceKind::line_element: return "vonal";
        case SourceKind::facade: return "felület"_w;
        case SourceKind::area: return "terület"_w;
        default: return "pont";
    }
}

std::string_view yes_no(bool flag) { return flag ? "igen" : "nem"; }

// The error path prints the report for a model that may have stopped
// halfway, so a missing corner shows as the origin instead of being read.
Point corner_at(const std::vector<Point>& corners, std::size_t index) {
    return index < corners.size() ? corners[index] : Point{};
}

// Prints corner_count lines, which may be more than the corners actually stored. Numbering starts
// at 1, so X1 belongs to corners[0].
void print_corner_lines(std::ostream& out, const std::vector<Point>& corners,
                        std::uint64_t corner_count) {
    for (std::uint64_t i = 1; i <= corner_count; ++i) {
        const Point corner = corner_at(corners, i - 1);
        out << "\t\t X" << i << '=' << std::setprecision(1) << corner.x << "m  Y" << i << '='
            << corner.y << 'm';
        end_line(out);
    }
}

// Each value is preceded by a space, so the list follows its label directly.
void print_values(std::ostream& out, const std::vector<double>& values) {
    for (double value : values) out << ' ' << value;
}

// The terrain is derived as absolute minus relative height; for example, abs_z 112.5 and
// rel_height 2.5 give a terrain of 110.
void print_point_source(std::ostream& out, const Source& source, const CalcSettings& settings) {
    out << "\tpont\t" << source.id << "\t X=" << std::setprecision(1) << source.position.x
        << "m  Y=" << source.position.y << "m  H=" << source.rel_height << "m ";
    if (settings.terrain_present) out << "(terep=" << source.abs_z - source.rel_height << "mBf) ";
    out << " Lw=" << source.lw << "dBA";
    const std::vector<double>& table = source.directivity_table;
    // Only a table with one entry per degree is summarised, so indexes 0, 90, 180 and 270 always
    // exist.
    if (source.has_directivity && table.size() == directivity_degrees) {
        out << "  irányszög="_w << source.orientation << "fok irányítottság=0:"_w << table[0]
            << "_90:" << table[90] << "_180:" << table[180] << "_270:" << table[270];
    }
    out << "  műk.időarány="_w << source.operating_ratio << '%';
    end_line(out);
}

// Unlike the point source, the facade prints abs_z itself as its terrain value.
void print_facade_source(std::ostream& out, const Source& source, const CalcSettings& settings) {
    out << "\tfelület\t"_w << source.id << "\t épületen="_w << source.building_id;
    if (settings.terrain_present) out << " (terep=" << source.abs_z << "mBf)";
    out << "  oldal=" << source.building_side << "  homlX=" << std::setprecision(1)
        << source.facade_x << "m  homlY=" << source.facade_y << "m  szel.=" << std::setprecision(2)
        << source.facade_width << "m  mag.=" << source.facade_height << 'm';
    // Preparation marks a patch entered with its total level by this exact
    // reduction; for it the user wants the level of the whole patch back.
    if (source.reduction == facade_total_level_marker_db) {
        // For example, a patch 2 m wide and 3 m high with lw 60 gives 10·log10(6) + 60 ≈ 67.8 dBA.
        const double total_db =
            10.0 * std::log10(source.facade_height * source.facade_width) + source.lw;
        out << "  Lwössz="_w << std::setprecision(1) << total_db << "dBA";
    } else {
        // Otherwise lw is shown together with its reduction. Width and height above were printed
        // with 2 decimals, so the precision goes back to 1 here.
        out << "  Ldiff=" << std::setprecision(1) << source.lw << "dBA  R=" << source.reduction
            << "dB";
    }
    out << "  műk.időarány = "_w << source.operating_ratio << " % ";
    end_line(out);
}

// An element_size of 0 means the cells take the grid spacing, dx by dy. Any other value gives
// square cells of that size.
void print_area_source(std::ostream& out, const Source& source, const Model& model) {
    const bool own_size = source.element_size != 0.0;
    const double size_x = own_size ? source.element_size : model.grid.dx;
    const double size_y = own_size ? source.element_size : model.grid.dy;
    out << "\tterület\t"_w << source.id << " H=" << std::setprecision(1) << source.rel_height
        << "m ";
    if (model.settings.terrain_present) out << " (terep átl.="_w << source.abs_z << "mBf)";
    out << "Lw_össz="_w << source.lw << "dBA sarokszám="_w << source.corner_count << "db "
        << "cellaméret="_w << size_x << 'x' << size_y << "m  műk.időarány="_w
        << source.operating_ratio << "%\n";
    print_corner_lines(out, source.corners, source.corner_count);
}

void print_line_source(std::ostream& out, const Source& source, const CalcSettings& settings) {
    out << "\tvonal\t" << source.id << "\t X1=" << std::setprecision(1) << source.end1.x
        << "m  Y1=" << source.end1.y << "m  X2=" << source.end2.x << "m  Y2=" << source.end2.y
        << "m  H=" << source.rel_height << 'm';
    if (settings.terrain_present) out << " (terep átl.="_w << source.abs_z << "mBf)";
    out << "  Lw/1m=" << source.lw << "dBA  Krtöbb="_w << source.multi_reflection
        << "dB  műk.időarány="_w << source.operating_ratio << "%\n";
}

// An element's parent line already tells the user everything about it.
void print_source(std::ostream& out, const Source& source, const Model& model) {
    switch (source.kind) {
        case SourceKind::line: print_line_source(out, source, model.settings); break;
        case SourceKind::line_element: break;
        case SourceKind::facade: print_facade_source(out, source, model.settings); break;
        case SourceKind::area: print_area_source(out, source, model); break;
        default:
            // The default case covers point sources and every other kind without its own case;
            // elements among them are left out.
            if (!is_element(source)) print_point_source(out, source, model.settings);
            break;
    }
    // Band levels follow on a separate line for any non-element source that has them, whatever its
    // kind.
    if (source.has_bands && !is_element(source)) {
        out << '\t' << kind_word(source.kind) << '\t' << source.id << "\t LW-terc:";
        print_values(out, source.band_lw);
        out << "  dBA";
        end_line(out);
    }
}

// corner_at guards both ends, so a wall with fewer than two stored corners prints the origin for
// the missing ones.
void print_wall(std::ostream& out, const Obstacle& wall, const CalcSettings& settings) {
    const Point end1 = corner_at(wall.corners, 0);
    const Point end2 = corner_at(wall.corners, 1);
    out << "\tfal\t" << wall.id << "\t X1=" << std::setprecision(1) << end1.x << "m  Y1=" << end1.y
        << "m  X2=" << end2.x << "m  Y2=" << end2.y << "m  alj.szint=" << wall.bottom
        << "m  mag.=" << wall.height << "m ";
    if (settings.terrain_present) out << "(terep min.=" << wall.terrain_level << "mBf) ";
    out << "hangelny.=" << wall.absorption << "dB  sarokszám="_w << wall.corner_count << "db  ";
    if (!wall.linked_wall_id.empty()) out << "kapcsolt=" << wall.linked_wall_id << "  ";
    // This is the same condition under which report_barrier_loads radiates a barrier, so Rw and
    // the loading sources are listed exactly for the walls that radiate.
    if (wall.reduction > 0.0) {
        out << "Rw=" << wall.reduction << "dB  árnyékolt-források="_w << wall.load_source_id;
    }
    end_line(out);
    // Band reductions get their own line whenever any are given, even when Rw itself is not above
    // 0.
    if (!wall.band_reduction.empty()) {
        out << "\tfal\t" << wall.id << "\t RW-terc:";
        print_values(out, wall.band_reduction);
        end_line(out);
    }
}

void print_terrain_level(std::ostream& out, const Obstacle& level) {
    out << "\tterepszint\t" << level.id << "\t mag.=" << std::setprecision(1)
        << level.terrain_level << "mBf  sarokszám="_w << level.corner_count << "db";
    end_line(out);
}

// Unlike walls, which show only their two ends, buildings list every corner on the lines beneath.
void print_building(std::ostream& out, const Obstacle& building, const CalcSettings& settings) {
    out << "\tépület\t"_w << building.id << "\t mag.=" << std::setprecision(1) << building.height
        << 'm';
    if (settings.terrain_present) out << " (terep min.=" << building.terrain_level << "mBf)";
    out << "  sarokszám="_w << building.corner_count << "db";
    end_line(out);
    print_corner_lines(out, building.corners, building.corner_count);
}

// Wall systems are made by preparation from walls the user entered and
// already listed; showing them as buildings would report input nobody wrote.
void print_obstacles(std::ostream& out, const Model& model) {
    if (model.obstacles.empty()) return;
    out << "Falak és épületek: "_w;
    end_line(out);
    for (const Obstacle& obstacle : model.obstacles) {
        if (obstacle.is_wall_system) continue;
        // is_wall is tested before is_terrain, and anything that is neither is printed as a
        // building.
        if (obstacle.is_wall) {
            print_wall(out, obstacle, model.settings);
        } else if (obstacle.is_terrain) {
            print_terrain_level(out, obstacle);
        } else {
            print_building(out, obstacle, model.settings);
        }
    }
}

void print_vegetation(std::ostream& out, const Model& model) {
    if (model.vegetation_blocks.empty()) return;
    out << "Növénytömbök: "_w;
    end_line(out);
    for (const Obstacle& block : model.vegetation_blocks) {
        out << "\tnövényzet\t"_w << block.id << "\t mag.=" << std::setprecision(1) << block.height
            << 'm';
        // The terrain is shown as the range from terrain_level to terrain_max.
        if (model.settings.terrain_present) {
            out << " (terep=" << block.terrain_level << '-' << block.terrain_max << "mBf) ";
        }
        out << "  sarokszám="_w << block.corner_count << "db";
        end_line(out);
        print_corner_lines(out, block.corners, block.corner_count);
    }
}

void print_reflectors(std::ostream& out, const Model& model) {
    if (model.reflectors.empty()) return;
    // With ground correction on, the warning replaces the whole list and no reflector is printed.
    if (model.settings.ground_correction) {
        out << "FIGYELEM: a vízszintes visszaverő felületek külön nem lesznek figyelembe véve, "
               "mert a hangvisszaverődés a kért talajhatás vizsgálatnál frekvenciától függően "
               "számolódik!"_w;
        end_line(out);
        return;
    }
    out << "Vízszintes visszaverő felületek: "_w;
    end_line(out);
    for (const Reflector& reflector : model.reflectors) {
        out << "\tvfelület\t"_w << reflector.id << "\t mag.szint=" << std::setprecision(1)
            << reflector.level << 'm';
        if (model.settings.terrain_present) {
            // Terrain is absolute height minus level; for example, abs_height 105 and level 2 give
            // 103.
            out << " (terep=" << reflector.abs_height - reflector.level << "mBf)";
        }
        out << "  hangelny.=" << reflector.absorption << "dB  sarokszám="_w
            << reflector.corner_count << "db";
        end_line(out);
        print_corner_lines(out, reflector.corners, reflector.corner_count);
    }
}

void print_observation_points(std::ostream& out, const Model& model) {
    if (model.observation_points.empty()) return;
    out << "Vizsgálati pontok: "_w;
    end_line(out);
    // Terrain is derived the same way, as absolute minus observer height.
    for (const ObservationPoint& point : model.observation_points) {
        out << '\t' << point.id << "\t X=" << std::setprecision(1) << point.position.x
            << "m  Y=" << point.position.y << "m  észl.mag.="_w << point.rel_height << 'm';
        if (model.settings.terrain_present) {
            out << " (terep=" << point.abs_height - point.rel_height << "mBf)";
        }
        end_line(out);
    }
}

void print_grid(std::ostream& out, const ReceptorGrid& grid) {
    // A grid without receptors is left out. The second end_line leaves a blank line before the
    // settings.
    if (grid.receptor_count == 0) return;
    out << "Receptorhálózat: "_w;
    end_line(out);
    out << '\t' << grid.x_extent << "mx" << grid.y_extent << "m  dx=" << std::setprecision(1)
        << grid.dx << "m  dy=" << grid.dy << "m  észl.mag.="_w << grid.receptor_height << 'm';
    end_line(out);
    end_line(out);
}

void print_ground_settings(std::ostream& out, const CalcSettings& settings) {
    out << "Talaj és talajközeli meteorológia korrekció szükséges-e: "_w
        << yes_no(settings.ground_correction);
    end_line(out);
    // Wind is reported only when ground correction is on and a wind was given.
    if (!settings.ground_correction) return;
    out << "\ttalaj elnyelési együtthatója: "_w << std::setprecision(2) << settings.ground_factor;
    end_line(out);
    if (!settings.wind_given) return;
    out << "\telszállítódási irány (ahová fúj a szél): "_w << std::setprecision(1)
        << settings.wind_direction << " fok";
    end_line(out);
    out << "\tszélsebesség: "_w << settings.wind_speed << " m/s";
    end_line(out);
}

void print_air_settings(std::ostream& out, const CalcSettings& settings) {
    out << "Levegő hangelnyelése korrekció szükséges-e: "_w << yes_no(settings.air_absorption);
    end_line(out);
    // The air parameters are printed whenever they were given, even when the absorption correction
    // is off.
    if (!settings.air_params_given) return;
    out << "\tkörnyezeti hőmérséklet: "_w << std::setprecision(1) << settings.temperature
        << " Cfok";
    end_line(out);
    out << "\tlevegő páratartalom: "_w << settings.humidity << " %";
    end_line(out);
    out << "\tlégnyomás: "_w << settings.pressure << " hPa";
    end_line(out);
    out << "\talap-hangsebesség: "_w << std::setprecision(1) << settings.c0 << " m/s";
    end_line(out);
}

void print_other_settings(std::ostream& out, const CalcSettings& settings) {
    // Both vegetation lines appear together, and only when the exponent differs from 0.5.
    if (settings.vegetation_exponent != unchanged_vegetation_exponent) {
        out << "Növényzet hatása domborzattal kombinált legyen-e:  igen"_w;
        end_line(out);
        out << "Növényzet 200m feletti (nem szabványos) hangút számításához kitevő érték: "_w
            << std::setprecision(5) << settings.vegetation_exponent;
        end_line(out);
    }
    // Only a coordinate factor of exactly 0 is left out; any other value is printed.
    if (settings.coord_factor != 0.0) {
        out << "Output koordinátarendszer szorzó váltószám: "_w << std::setprecision(3)
            << settings.coord_factor;
        end_line(out);
    }
    if (settings.calc_radius != unlimited_radius_m) {
        out << "Receptorpont-Forrás maximális vizsgálati távolság: "_w << settings.calc_radius;
        end_line(out);
    }
}

}  // namespace

// The sources heading always appears, even with no sources, and the ground and air blocks always
// print their first line. The other sections print nothing when empty.
void print_input_summary(const Model& model, std::ostream& out) {
    end_line(out);
    out << "A feldolgozott bemeneti fájl:"_w;
    end_line(out);
    out << "-----------------------------";
    end_line(out);
    out << "Projektnév: "_w << model.project_name;
    end_line(out);
    out << "Források: "_w;
    end_line(out);
    // Every source of the model passes through print_source, which decides by kind what, if
    // anything, to print.
    for (const Source& source : model.sources) print_source(out, source, model);

    print_obstacles(out, model);
    print_vegetation(out, model);
    print_reflectors(out, model);
    print_observation_points(out, model);
    print_grid(out, model.grid);

    print_ground_settings(out, model.settings);
    print_air_settings(out, model.settings);
    print_other_settings(out, model.settings);
}

}  // namespace velora
