/*
 * Checks print_input_summary by rendering a Model into a string stream and comparing the whole
 * report text. summary_of prepares the stream as the console is prepared and fixes the precision
 * in force beforehand. framed wraps an expected body in the fixed header and the two default
 * setting questions, so most cases state only the lines their model adds. Source cases run through
 * expect_sources, each on a fresh Model holding one source, while the obstacle, receiver and
 * setting tests build whole models. Several cases pin how the precision left by one printed line
 * carries into later numbers.
 */
#include "runs/input_summary.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"

namespace velora {
namespace {
using namespace literals;

// The report opening for a model with no project name. The Források heading is printed even when
// no source is listed, as every framed case shows.
constexpr std::string_view header =
    "\n"
    "A feldolgozott bemeneti fájl:\n"
    "-----------------------------\n"
    "Projektnév: \n"
    "Források: \n"_w;

// The closing lines printed when both corrections stay off. Tests that turn one on compare against
// header plus their own text instead of using framed.
constexpr std::string_view default_settings =
    "Talaj és talajközeli meteorológia korrekció szükséges-e: nem\n"
    "Levegő hangelnyelése korrekció szükséges-e: nem\n"_w;

// `precision` stands for whatever the console printed before the report.
std::string summary_of(const Model& model, int precision = 6) {
    std::ostringstream out;
    set_console_format(out);
    // Set after set_console_format, so the report starts from the caller's precision. Facade F1
    // shows this: its terrain height prints with six decimals under the default 6.
    out << std::setprecision(precision);
    print_input_summary(model, out);
    return out.str();
}

// The report of a model with default settings whose only lists are `body`.
std::string framed(std::string_view body) {
    return std::string(header) + std::string(body) + std::string(default_settings);
}

// Closes a polygon by repeating its first corner, so corners must not be empty, since front() is
// called. The models set corner_count to the number of distinct corners, so the report lists three
// corners of the four-point triangle.
std::vector<Point> ring(std::vector<Point> corners) {
    corners.push_back(corners.front());
    return corners;
}

const std::vector<Point> triangle =
    ring({{650000.0, 240000.0}, {650010.0, 240000.0}, {650010.0, 240010.0}});

// One single-source case. label names it in failure output, {} as grid stands for a default
// ReceptorGrid, and expected holds only the source lines between Források and the setting
// questions; it is empty when the source prints nothing.
struct SourceCase {
    std::string_view label;
    Source source;
    bool terrain_present = false;
    ReceptorGrid grid;
    std::string_view expected;
};

void expect_sources(const std::vector<SourceCase>& cases) {
    for (const SourceCase& c : cases) {
        // A new Model per case keeps one case's source, terrain flag or grid from leaking into the
        // next.
        Model model;
        model.sources.push_back(c.source);
        model.settings.terrain_present = c.terrain_present;
        model.grid = c.grid;
        EXPECT_EQ(summary_of(model), framed(c.expected)) << c.label;
    }
}

// A point source 2.5 m above its base at absolute 112.5 m. With terrain on, the report shows the
// base, 112.5 - 2.5 = 110,0.
Source point_source(std::string id) {
    Source source;
    source.id = std::move(id);
    source.position = {650000.0, 240000.0};
    source.rel_height = 2.5;
    source.abs_z = 112.5;
    source.lw = 95.0;
    return source;
}

// The summary asks only whether a source is an element, never of whom.
Source as_element(Source source) {
    source.parent = 0;
    return source;
}

// has_bands is set together with the values. The report then adds an LW-terc line listing the band
// levels after the source's main line.
Source with_bands(Source source, std::vector<double> band_lw) {
    source.band_lw = std::move(band_lw);
    source.has_bands = true;
    return source;
}

TEST(InputSummary, EmptyModelPrintsHeadingsAndTheTwoSettingQuestions) {
    Model model;
    model.project_name = "Próba"_w;
    EXPECT_EQ(summary_of(model),
              "\n"
              "A feldolgozott bemeneti fájl:\n"
              "-----------------------------\n"
              "Projektnév: Próba\n"
              "Források: \n"
              "Talaj és talajközeli meteorológia korrekció szükséges-e: nem\n"
              "Levegő hangelnyelése korrekció szükséges-e: nem\n"_w);
}

TEST(InputSummarySources, PointSourcesAndTheirElements) {
    // Only a 360-entry table is summarised, by its values at 0, 90, 180 and 270 degrees. So P1
    // prints -1,0 to -4,0, while P2's 359 entries print no directivity at all.
    Source directional = point_source("P1");
    directional.has_directivity = true;
    directional.orientation = 45.0;
    directional.directivity_table.assign(360, 0.0);
    directional.directivity_table[0] = -1.0;
    directional.directivity_table[90] = -2.0;
    directional.directivity_table[180] = -3.0;
    directional.directivity_table[270] = -4.0;
    // Prints as 50,0%; sources that leave operating_ratio alone print 100,0%.
    directional.operating_ratio = 50.0f;

    Source short_table = point_source("P2");
    short_table.has_directivity = true;
    short_table.directivity_table.assign(359, -1.0);

    // Whether a source counts as an element comes from parent, not from its id. P1@e3 prints
    // nothing, while an entered @e7 or a lone @ prints like any other source.
    expect_sources({
        {"directivity with terrain", directional, true, {},
         "\tpont\tP1\t X=650000,0m  Y=240000,0m  H=2,5m (terep=110,0mBf)  Lw=95,0dBA"
         "  irányszög=45,0fok irányítottság=0:-1,0_90:-2,0_180:-3,0_270:-4,0"
         "  műk.időarány=50,0%\n"_w},
        {"table not of 360 values", short_table, false, {},
         "\tpont\tP2\t X=650000,0m  Y=240000,0m  H=2,5m  Lw=95,0dBA  műk.időarány=100,0%\n"_w},
        {"bands", with_bands(point_source("P4"), {80.5, 81.3}), false, {},
         "\tpont\tP4\t X=650000,0m  Y=240000,0m  H=2,5m  Lw=95,0dBA  műk.időarány=100,0%\n"
         "\tpont\tP4\t LW-terc: 80,5 81,3  dBA\n"_w},
        {"one-character id", point_source("@"), false, {},
         "\tpont\t@\t X=650000,0m  Y=240000,0m  H=2,5m  Lw=95,0dBA  műk.időarány=100,0%\n"_w},
        {"element", as_element(with_bands(point_source("P1@e3"), {80.0})), false, {}, ""},
        {"entered id with the element mark", point_source("@e7"), true, {},
         "\tpont\t@e7\t X=650000,0m  Y=240000,0m  H=2,5m (terep=110,0mBf)  Lw=95,0dBA"
         "  műk.időarány=100,0%\n"_w},
    });
}

TEST(InputSummarySources, LineFacadeAndAreaSources) {
    Source line;
    line.kind = SourceKind::line;
    line.id = "L1";
    line.end1 = {650000.0, 240000.0};
    line.end2 = {650100.0, 240050.0};
    line.rel_height = 0.5;
    line.abs_z = 101.5;
    line.lw = 70.0;
    line.multi_reflection = 1.5;
    line = with_bands(line, {60.0, 61.5});

    // The same line under an id containing @e. With no parent it still reports, bands included.
    Source entered_as_element = line;
    entered_as_element.id = "Út@e2"_w;

    Source element = as_element(line);
    element.kind = SourceKind::line_element;
    element.id = "L1@e1";

    // The negative reduction gives the total-level form, Lwössz=70,0 for lw 60 here. F2's positive
    // reduction instead prints lw as Ldiff followed by R. Facades print no H and show abs_z as
    // their terrain.
    Source whole_patch;
    whole_patch.kind = SourceKind::facade;
    whole_patch.id = "F1";
    whole_patch.building_id = "B7";
    whole_patch.building_side = 3;
    whole_patch.abs_z = 105.0;
    whole_patch.facade_x = 4.5;
    whole_patch.facade_y = 1.5;
    whole_patch.facade_width = 5.0;
    whole_patch.facade_height = 2.0;
    whole_patch.lw = 60.0;
    whole_patch.reduction = -6.0;
    whole_patch.operating_ratio = 80.0f;

    Source inside_level = whole_patch;
    inside_level.id = "F2";
    inside_level.reduction = 25.5;
    inside_level.operating_ratio = 100.0f;
    inside_level = with_bands(inside_level, {50.0});

    Source area;
    area.kind = SourceKind::area;
    area.id = "A1";
    area.rel_height = 1.0;
    area.abs_z = 99.0;
    area.lw = 90.0;
    area.corner_count = 3;
    area.corners = triangle;

    // A non-zero element_size overrides the grid spacing in the cell-size field, printing 2,5x2,5
    // although the grid is 10x20. With element_size left at zero the grid's dx and dy are shown,
    // or 0,0x0,0 without a grid.
    Source own_cells = area;
    own_cells.element_size = 2.5;

    ReceptorGrid grid;
    grid.dx = 10.0;
    grid.dy = 20.0;

    // The line shows abs_z itself, 101,5, as its average terrain, whereas the point source
    // subtracted its height. Elements print nothing even with terrain on.
    expect_sources({
        {"line with terrain", line, true, {},
         "\tvonal\tL1\t X1=650000,0m  Y1=240000,0m  X2=650100,0m  Y2=240050,0m  H=0,5m"
         " (terep átl.=101,5mBf)  Lw/1m=70,0dBA  Krtöbb=1,5dB  műk.időarány=100,0%\n"
         "\tvonal\tL1\t LW-terc: 60,0 61,5  dBA\n"_w},
        {"entered id with @e", entered_as_element, false, {},
         "\tvonal\tÚt@e2\t X1=650000,0m  Y1=240000,0m  X2=650100,0m  Y2=240050,0m  H=0,5m"
         "  Lw/1m=70,0dBA  Krtöbb=1,5dB  műk.időarány=100,0%\n"
         "\tvonal\tÚt@e2\t LW-terc: 60,0 61,5  dBA\n"_w},
        {"line element", element, true, {}, ""},
        // Its terrain height comes before any precision of its own.
        {"facade entered with its total level", whole_patch, true, {},
         "\tfelület\tF1\t épületen=B7 (terep=105,000000mBf)  oldal=3  homlX=4,5m  homlY=1,5m"
         "  szel.=5,00m  mag.=2,00m  Lwössz=70,0dBA  műk.időarány = 80,0 % \n"_w},
        {"facade with inside level", inside_level, false, {},
         "\tfelület\tF2\t épületen=B7  oldal=3  homlX=4,5m  homlY=1,5m  szel.=5,00m  mag.=2,00m"
         "  Ldiff=60,0dBA  R=25,5dB  műk.időarány = 100,0 % \n"
         "\tfelület\tF2\t LW-terc: 50,0  dBA\n"_w},
        {"area with terrain and grid cells", area, true, grid,
         "\tterület\tA1 H=1,0m  (terep átl.=99,0mBf)Lw_össz=90,0dBA sarokszám=3db "
         "cellaméret=10,0x20,0m  műk.időarány=100,0%\n"
         "\t\t X1=650000,0m  Y1=240000,0m\n"
         "\t\t X2=650010,0m  Y2=240000,0m\n"
         "\t\t X3=650010,0m  Y3=240010,0m\n"_w},
        {"area without a grid", area, false, {},
         "\tterület\tA1 H=1,0m Lw_össz=90,0dBA sarokszám=3db cellaméret=0,0x0,0m"
         "  műk.időarány=100,0%\n"
         "\t\t X1=650000,0m  Y1=240000,0m\n"
         "\t\t X2=650010,0m  Y2=240000,0m\n"
         "\t\t X3=650010,0m  Y3=240010,0m\n"_w},
        {"area with its own cell size", own_cells, false, grid,
         "\tterület\tA1 H=1,0m Lw_össz=90,0dBA sarokszám=3db cellaméret=2,5x2,5m"
         "  műk.időarány=100,0%\n"
         "\t\t X1=650000,0m  Y1=240000,0m\n"
         "\t\t X2=650010,0m  Y2=240000,0m\n"
         "\t\t X3=650010,0m  Y3=240010,0m\n"_w},
    });
}

// A two-corner wall prints its ends inline as X1 to Y2 rather than as a corner list, together with
// bottom, height and minimum terrain level.
Obstacle wall(std::string id, double x2) {
    Obstacle wall;
    wall.id = std::move(id);
    wall.is_wall = true;
    wall.corner_count = 2;
    wall.corners = ring({{650000.0, 240000.0}, {x2, 240000.0}});
    wall.height = 4.0;
    wall.bottom = 101.5;
    wall.terrain_level = 100.2;
    wall.absorption = 1.0;
    return wall;
}

TEST(InputSummaryObstacles, WallsTerrainLevelsAndBuildingsButNoWallSystems) {
    Model model;
    model.settings.terrain_present = true;

    // The linked wall, reduction, shadowed source and band reductions each add a field. W2 lacks
    // them and ends its line after the corner count, trailing spaces included.
    Obstacle barrier = wall("W1", 650020.0);
    barrier.absorption = 3.0;
    barrier.linked_wall_id = "B1";
    barrier.reduction = 28.0;
    barrier.load_source_id = "P1";
    barrier.band_reduction = {20.0, 25.5, 30.0};
    model.obstacles.push_back(barrier);
    model.obstacles.push_back(wall("W2", 650030.0));

    // A terrain level prints only its height and corner count, with no corner list, unlike the
    // building below it.
    Obstacle level;
    level.id = "mBf1";
    level.is_terrain = true;
    level.terrain_level = 120.0;
    level.corner_count = 3;
    level.corners = triangle;
    model.obstacles.push_back(level);

    Obstacle building;
    building.id = "B1";
    building.height = 12.0;
    building.terrain_level = 100.0;
    building.absorption = 1.0;
    building.corner_count = 3;
    building.corners = triangle;
    model.obstacles.push_back(building);

    // A copy of the building flagged is_wall_system; the expected text has no line for it.
    Obstacle system = building;
    system.id = "W1-szerelt";
    system.is_wall_system = true;
    model.obstacles.push_back(system);

    EXPECT_EQ(summary_of(model),
              framed("Falak és épületek: \n"
                     "\tfal\tW1\t X1=650000,0m  Y1=240000,0m  X2=650020,0m  Y2=240000,0m"
                     "  alj.szint=101,5m  mag.=4,0m (terep min.=100,2mBf) hangelny.=3,0dB"
                     "  sarokszám=2db  kapcsolt=B1  Rw=28,0dB  árnyékolt-források=P1\n"
                     "\tfal\tW1\t RW-terc: 20,0 25,5 30,0\n"
                     "\tfal\tW2\t X1=650000,0m  Y1=240000,0m  X2=650030,0m  Y2=240000,0m"
                     "  alj.szint=101,5m  mag.=4,0m (terep min.=100,2mBf) hangelny.=1,0dB"
                     "  sarokszám=2db  \n"
                     "\tterepszint\tmBf1\t mag.=120,0mBf  sarokszám=3db\n"
                     "\tépület\tB1\t mag.=12,0m (terep min.=100,0mBf)  sarokszám=3db\n"
                     "\t\t X1=650000,0m  Y1=240000,0m\n"
                     "\t\t X2=650010,0m  Y2=240000,0m\n"
                     "\t\t X3=650010,0m  Y3=240010,0m\n"_w));
}

// One vegetation block, one reflector and one observation point on the shared triangle. Terrain,
// grid and corrections are left to each test.
Model receivers_model() {
    Model model;
    Obstacle block;
    block.id = "N1";
    block.is_vegetation = true;
    block.height = 8.0;
    block.terrain_level = 100.0;
    // With terrain on, terrain_level and terrain_max print as the range 100,0-104,5; without
    // terrain the range is left out.
    block.terrain_max = 104.5;
    block.corner_count = 3;
    block.corners = triangle;
    model.vegetation_blocks.push_back(block);

    Reflector reflector;
    reflector.id = "V1";
    // With terrain on, the reflector prints its base 103.5 - 0.5 = 103,0, and the observation
    // point likewise 106 - 4 = 102,0.
    reflector.level = 0.5;
    reflector.abs_height = 103.5;
    reflector.absorption = 1.0;
    reflector.corner_count = 3;
    reflector.corners = triangle;
    model.reflectors.push_back(reflector);

    ObservationPoint point;
    point.id = "VP1";
    point.position = {650005.0, 240005.0};
    point.rel_height = 4.0;
    point.abs_height = 106.0;
    model.observation_points.push_back(point);
    return model;
}

TEST(InputSummaryReceivers, VegetationReflectorsObservationPointsAndGridOnTerrain) {
    Model model = receivers_model();
    model.settings.terrain_present = true;
    model.grid.x_extent = 100;
    model.grid.y_extent = 200;
    model.grid.dx = 10.0;
    model.grid.dy = 20.0;
    // A set grid prints a Receptorhálózat block with whole-metre extents, spacing and receptor
    // height. The default grid of the other tests prints no such block.
    model.grid.receptor_count = 121;
    model.grid.receptor_height = 4.0;

    EXPECT_EQ(summary_of(model),
              framed("Növénytömbök: \n"
                     "\tnövényzet\tN1\t mag.=8,0m (terep=100,0-104,5mBf)   sarokszám=3db\n"
                     "\t\t X1=650000,0m  Y1=240000,0m\n"
                     "\t\t X2=650010,0m  Y2=240000,0m\n"
                     "\t\t X3=650010,0m  Y3=240010,0m\n"
                     "Vízszintes visszaverő felületek: \n"
                     "\tvfelület\tV1\t mag.szint=0,5m (terep=103,0mBf)  hangelny.=1,0dB"
                     "  sarokszám=3db\n"
                     "\t\t X1=650000,0m  Y1=240000,0m\n"
                     "\t\t X2=650010,0m  Y2=240000,0m\n"
                     "\t\t X3=650010,0m  Y3=240010,0m\n"
                     "Vizsgálati pontok: \n"
                     "\tVP1\t X=650005,0m  Y=240005,0m  észl.mag.=4,0m (terep=102,0mBf)\n"
                     "Receptorhálózat: \n"
                     "\t100mx200m  dx=10,0m  dy=20,0m  észl.mag.=4,0m\n"
                     "\n"_w));
}

TEST(InputSummaryReceivers, GroundCorrectionReplacesTheReflectorListByAWarning) {
    Model model = receivers_model();
    // Ground correction replaces the reflector list with a warning and adds the ground-factor line
    // under its question, at two decimals.
    model.settings.ground_correction = true;
    model.settings.ground_factor = 0.5;

    constexpr std::string_view expected =
        "Növénytömbök: \n"
        "\tnövényzet\tN1\t mag.=8,0m  sarokszám=3db\n"
        "\t\t X1=650000,0m  Y1=240000,0m\n"
        "\t\t X2=650010,0m  Y2=240000,0m\n"
        "\t\t X3=650010,0m  Y3=240010,0m\n"
        "FIGYELEM: a vízszintes visszaverő felületek külön nem lesznek figyelembe "
        "véve, mert a hangvisszaverődés a kért talajhatás vizsgálatnál frekvenciától "
        "függően számolódik!\n"
        "Vizsgálati pontok: \n"
        "\tVP1\t X=650005,0m  Y=240005,0m  észl.mag.=4,0m\n"
        "Talaj és talajközeli meteorológia korrekció szükséges-e: igen\n"
        "\ttalaj elnyelési együtthatója: 0,50\n"
        "Levegő hangelnyelése korrekció szükséges-e: nem\n"_w;
    // Not framed, since the first setting question answers igen here.
    EXPECT_EQ(summary_of(model), std::string(header) + std::string(expected));
}

TEST(InputSummaryReceivers, GridExtentsAreWholeMetresWhateverThePrecision) {
    Model model;
    model.grid.x_extent = 1500;
    model.grid.y_extent = 7;
    model.grid.dx = 12.5;
    model.grid.dy = 0.5;
    model.grid.receptor_count = 1;
    model.grid.receptor_height = 1.5;

    // The extents print as whole numbers even at precision 5, while dx, dy and receptor height
    // keep one decimal.
    EXPECT_EQ(summary_of(model, 5), framed("Receptorhálózat: \n"
                                           "\t1500mx7m  dx=12,5m  dy=0,5m  észl.mag.=1,5m\n"
                                           "\n"_w));
}

// The radius carries the precision of whichever setting line came last.
TEST(InputSummarySettings, SettingBlocksAndThePrecisionCarriedIntoTheRadius) {
    struct Case {
        std::string_view label;
        CalcSettings settings;
        int precision_before;
        std::string_view expected;
    };
    // The ground factor is the last setting line, printed at two decimals, so the radius prints
    // 250,00.
    CalcSettings ground;
    ground.ground_correction = true;
    ground.ground_factor = 0.35;
    ground.air_absorption = true;
    ground.calc_radius = 250.0;

    // Wind and air values follow their question lines at one decimal, and the vegetation lines
    // appear. The exponent's five decimals carry into the radius, 500,00000.
    CalcSettings everything = ground;
    everything.wind_given = true;
    everything.wind_direction = 90.0;
    everything.wind_speed = 3.5;
    everything.air_params_given = true;
    everything.temperature = 15.0;
    everything.humidity = 80.0;
    everything.pressure = 1013.3;
    everything.c0 = 341.2;
    everything.vegetation_exponent = 0.7;
    everything.calc_radius = 500.0;

    CalcSettings coordinates = everything;
    // Adds a line at three decimals after the exponent, so the radius follows with 500,000.
    coordinates.coord_factor = 2.0;

    CalcSettings air_only;
    // air_params_given alone prints the air values under a nem answer. They use the CalcSettings
    // defaults 10,1, 70,0, 1010,0 and 340,0, and the radius takes their one decimal.
    air_only.air_params_given = true;
    air_only.calc_radius = 10000.0;

    CalcSettings radius_only;
    // With no setting line printing a number, the radius keeps the precision handed to summary_of,
    // 4 in this case.
    radius_only.calc_radius = 10000.0;

    const Case cases[] = {
        {"ground factor", ground, 6,
         "Talaj és talajközeli meteorológia korrekció szükséges-e: igen\n"
         "\ttalaj elnyelési együtthatója: 0,35\n"
         "Levegő hangelnyelése korrekció szükséges-e: igen\n"
         "Receptorpont-Forrás maximális vizsgálati távolság: 250,00\n"_w},
        {"vegetation exponent", everything, 6,
         "Talaj és talajközeli meteorológia korrekció szükséges-e: igen\n"
         "\ttalaj elnyelési együtthatója: 0,35\n"
         "\telszállítódási irány (ahová fúj a szél): 90,0 fok\n"
         "\tszélsebesség: 3,5 m/s\n"
         "Levegő hangelnyelése korrekció szükséges-e: igen\n"
         "\tkörnyezeti hőmérséklet: 15,0 Cfok\n"
         "\tlevegő páratartalom: 80,0 %\n"
         "\tlégnyomás: 1013,3 hPa\n"
         "\talap-hangsebesség: 341,2 m/s\n"
         "Növényzet hatása domborzattal kombinált legyen-e:  igen\n"
         "Növényzet 200m feletti (nem szabványos) hangút számításához kitevő érték: 0,70000\n"
         "Receptorpont-Forrás maximális vizsgálati távolság: 500,00000\n"_w},
        {"coordinate factor", coordinates, 6,
         "Talaj és talajközeli meteorológia korrekció szükséges-e: igen\n"
         "\ttalaj elnyelési együtthatója: 0,35\n"
         "\telszállítódási irány (ahová fúj a szél): 90,0 fok\n"
         "\tszélsebesség: 3,5 m/s\n"
         "Levegő hangelnyelése korrekció szükséges-e: igen\n"
         "\tkörnyezeti hőmérséklet: 15,0 Cfok\n"
         "\tlevegő páratartalom: 80,0 %\n"
         "\tlégnyomás: 1013,3 hPa\n"
         "\talap-hangsebesség: 341,2 m/s\n"
         "Növényzet hatása domborzattal kombinált legyen-e:  igen\n"
         "Növényzet 200m feletti (nem szabványos) hangút számításához kitevő érték: 0,70000\n"
         "Output koordinátarendszer szorzó váltószám: 2,000\n"
         "Receptorpont-Forrás maximális vizsgálati távolság: 500,000\n"_w},
        {"air values", air_only, 6,
         "Talaj és talajközeli meteorológia korrekció szükséges-e: nem\n"
         "Levegő hangelnyelése korrekció szükséges-e: nem\n"
         "\tkörnyezeti hőmérséklet: 10,1 Cfok\n"
         "\tlevegő páratartalom: 70,0 %\n"
         "\tlégnyomás: 1010,0 hPa\n"
         "\talap-hangsebesség: 340,0 m/s\n"
         "Receptorpont-Forrás maximális vizsgálati távolság: 10000,0\n"_w},
        {"radius alone keeps the console's precision", radius_only, 4,
         "Talaj és talajközeli meteorológia korrekció szükséges-e: nem\n"
         "Levegő hangelnyelése korrekció szükséges-e: nem\n"
         "Receptorpont-Forrás maximális vizsgálati távolság: 10000,0000\n"_w},
    };
    for (const Case& c : cases) {
        // A new Model per case, so only its settings differ from the defaults.
        Model model;
        model.settings = c.settings;
        EXPECT_EQ(summary_of(model, c.precision_before),
                  std::string(header) + std::string(c.expected))
            << c.label;
    }
}

}  // namespace
}  // namespace velora
