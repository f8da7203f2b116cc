/*
 * Builds the bands' default look as text and stores it in the GeoPackage. band_style_qml and
 * band_style_sld each turn the band list into a categorised style that picks features by equality
 * on lower_level_field, coloured by noise_colour of each band's lower level. raster_style_qml
 * gives the same colours as a discrete ramp for the GeoTIFF. write_band_style creates the style
 * table with QGIS's columns, then writes one row holding both the QML and the SLD and flagged
 * useAsDefault. Every failed GDAL step goes to gdal_failure with the same message from
 * failure_text.
 */
#include "gis/layer_style.hpp"

#include <cstdio>
#include <ctime>

#include <ogrsf_frmts.h>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "gis/band_polygons.hpp"
#include "gis/eu_palette.hpp"
#include "gis/gdal_support.hpp"

namespace velora {
using namespace literals;

namespace {

// Written both into the SLD's UserStyle name and into the styleName column, which is created 30
// wide.
constexpr const char* style_name = "EU zajtérkép-színek";

std::string failure_text() {
    return std::string(std::string_view("A zajsávok stílusa nem írható a GeoPackage-be"_w));
}

// Escapes the four characters that would break element text or a double-quoted attribute; band
// labels such as "< 30 dB" need the "<" escaped. Apostrophes pass through, which works because
// every attribute written here is in double quotes.
std::string xml_text(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '&': escaped += "&amp;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The lower level as QGIS writes a real value in text: "30", "47.5".
std::string level_value(double level_db) {
    char text[32];
    // %.15g drops trailing zeros and keeps up to 15 significant digits, so 30.0 gives "30" and
    // 89.9995 keeps all its digits; the QML and the SLD use this one text form for the same level.
    std::snprintf(text, sizeof text, "%.15g", level_db);
    return text;
}

// QGIS colour text "R,G,B,A", always fully opaque.
std::string rgb_text(Colour colour) {
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue) + ",255";
}

}  // namespace

// Each band gives one category and one fill symbol, both named by the band's index, which is how
// the categorised renderer pairs a category with its symbol. The category value is the lower level
// alone, so a feature is matched by equality on lower_level_field, not by range. Symbols are solid
// fills with no outline.
std::string band_style_qml(const std::vector<NoiseBand>& bands) {
    std::string categories;
    std::string symbols;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const std::string symbol = std::to_string(i);
        categories += "      <category render=\"true\" symbol=\"" + symbol + "\" value=\"" +
                      level_value(bands[i].lower_db) + "\" label=\"" + xml_text(bands[i].label) +
                      "\" type=\"double\"/>\n";
        symbols += "      <symbol type=\"fill\" name=\"" + symbol +
                   "\" alpha=\"1\" clip_to_extent=\"1\" force_rhr=\"0\">\n"
                   "        <layer class=\"SimpleFill\" enabled=\"1\" locked=\"0\" pass=\"0\">\n"
                   "          <prop k=\"color\" v=\"" +
                   rgb_text(noise_colour(bands[i].lower_db)) +
                   "\"/>\n"
                   "          <prop k=\"style\" v=\"solid\"/>\n"
                   "          <prop k=\"outline_style\" v=\"no\"/>\n"
                   "        </layer>\n"
                   "      </symbol>\n";
    }
    return "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
           "<qgis version=\"3.22.0\" styleCategories=\"Symbology\">\n"
           "  <renderer-v2 type=\"categorizedSymbol\" attr=\"" +
           std::string(lower_level_field) +
           "\" symbollevels=\"0\" enableorderby=\"0\" forceraster=\"0\">\n"
           "    <categories>\n" +
           categories +
           "    </categories>\n"
           "    <symbols>\n" +
           symbols +
           "    </symbols>\n"
           "  </renderer-v2>\n"
           "  <layerGeometryType>2</layerGeometryType>\n"
           "</qgis>\n";
}

std::string raster_style_qml(const std::vector<NoiseBand>& bands) {
    // A discrete ramp gives a pixel the colour of the first entry at or
    // above its level, so each entry sits just below its band's upper
    // level: half the 0.001 dB the ".dat" resolves, and a level on the
    // edge takes the upper band as in the GeoPackage.
    constexpr double half_resolution_db = 0.0005;
    std::string items;
    for (const NoiseBand& band : bands) {
        // With 30:90:5 the 45–50 band gets the value "49.9995". The open top band has no upper
        // level, so "inf" takes every level from the last edge up. The open bottom band's entry
        // sits just below lowest_db.
        const std::string value =
            band.upper_db ? level_value(*band.upper_db - half_resolution_db) : std::string("inf");
        items += "          <item alpha=\"255\" value=\"" + value + "\" label=\"" +
                 xml_text(band.label) + "\" color=\"" + colour_hex(noise_colour(band.lower_db)) +
                 "\"/>\n";
    }
    return "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
           "<qgis version=\"3.22.0\" styleCategories=\"Symbology\">\n"
           "  <pipe>\n"
           "    <rasterrenderer type=\"singlebandpseudocolor\" band=\"1\" opacity=\"1\" "
           "alphaBand=\"-1\" classificationMin=\"0\" classificationMax=\"200\">\n"
           "      <rastershader>\n"
           "        <colorrampshader colorRampType=\"DISCRETE\" classificationMode=\"1\" "
           "clip=\"0\">\n" +
           items +
           "        </colorrampshader>\n"
           "      </rastershader>\n"
           "    </rasterrenderer>\n"
           "  </pipe>\n"
           "</qgis>\n";
}

// One rule per band, filtering on equality of lower_level_field with the band's lower level in the
// same text form as the QML, so both styles select the same features.
std::string band_style_sld(const std::vector<NoiseBand>& bands) {
    std::string rules;
    for (const NoiseBand& band : bands) {
        rules += "<se:Rule><se:Name>" + xml_text(band.label) +
                 "</se:Name>"
                 "<ogc:Filter><ogc:PropertyIsEqualTo><ogc:PropertyName>" +
                 std::string(lower_level_field) + "</ogc:PropertyName><ogc:Literal>" +
                 level_value(band.lower_db) +
                 "</ogc:Literal></ogc:PropertyIsEqualTo></ogc:Filter>"
                 "<se:PolygonSymbolizer><se:Fill><se:SvgParameter name=\"fill\">" +
                 colour_hex(noise_colour(band.lower_db)) +
                 "</se:SvgParameter></se:Fill></se:PolygonSymbolizer></se:Rule>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<StyledLayerDescriptor version=\"1.1.0\" xmlns=\"http://www.opengis.net/sld\" "
           "xmlns:ogc=\"http://www.opengis.net/ogc\" xmlns:se=\"http://www.opengis.net/se\">"
           "<NamedLayer><se:Name>" +
           std::string(band_layer_name) + "</se:Name><UserStyle><se:Name>" + style_name +
           "</se:Name><se:FeatureTypeStyle>" + rules +
           "</se:FeatureTypeStyle></UserStyle></NamedLayer></StyledLayerDescriptor>";
}

// Creates a table without geometry, adds the columns below, then inserts a single style row that
// points at the band layer.
void write_band_style(GDALDataset& package, const std::vector<NoiseBand>& bands) {
    OGRLayer* table = package.CreateLayer(style_table_name, nullptr, wkbNone, nullptr);
    if (table == nullptr) gdal_failure(failure_text());
    struct Column {
        const char* name;
        OGRFieldType type;
        int width;
    };
    // The columns and widths QGIS gives the table it makes itself.
    const Column columns[] = {
        {"f_table_catalog", OFTString, 256},
        {"f_table_schema", OFTString, 256},
        {"f_table_name", OFTString, 256},
        {"f_geometry_column", OFTString, 256},
        {"styleName", OFTString, 30},
        {"styleQML", OFTString, 0},
        {"styleSLD", OFTString, 0},
        {"useAsDefault", OFTInteger, 0},
        {"description", OFTString, 0},
        {"owner", OFTString, 30},
        {"ui", OFTString, 30},
        {"update_time", OFTDateTime, 0},
    };
    for (const Column& column : columns) {
        OGRFieldDefn field(column.name, column.type);
        field.SetWidth(column.width);
        // Integer columns are flagged boolean, which fits because useAsDefault is the only one;
        // update_time gets CURRENT_TIMESTAMP as its database default.
        if (column.type == OFTInteger) field.SetSubType(OFSTBoolean);
        if (column.type == OFTDateTime) field.SetDefault("CURRENT_TIMESTAMP");
        if (table->CreateField(&field) != OGRERR_NONE) gdal_failure(failure_text());
    }
    OGRFeature style(table->GetLayerDefn());
    // f_table_name and f_geometry_column tie the row to the band layer and its "geom" column;
    // catalog, schema, owner and ui stay empty.
    style.SetField("f_table_catalog", "");
    style.SetField("f_table_schema", "");
    style.SetField("f_table_name", band_layer_name);
    style.SetField("f_geometry_column", "geom");
    style.SetField("styleName", style_name);
    style.SetField("styleQML", band_style_qml(bands).c_str());
    style.SetField("styleSLD", band_style_sld(bands).c_str());
    style.SetField("useAsDefault", 1);
    style.SetField("description", "Zajsávok 5 dB-es EU színekkel (ISO 1996-2)");
    style.SetField("owner", "");
    style.SetField("ui", "");
    // The time is taken from the system clock in UTC; tm counts years from 1900 and months from 0,
    // hence the offsets, and the final 100 is OGR's time-zone flag for UTC.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    style.SetField(style.GetFieldIndex("update_time"), utc.tm_year + 1900, utc.tm_mon + 1,
                   utc.tm_mday, utc.tm_hour, utc.tm_min, static_cast<float>(utc.tm_sec), 100);
    if (table->CreateFeature(&style) != OGRERR_NONE) gdal_failure(failure_text());
}

}  // namespace velora
