/*
 * Turns the WholeFileWriter's failures to open and to commit into BadConversion exceptions whose
 * message ends with the drawing's name.
 */
#include "drawing_file.hpp"

#include "bad_conversion.hpp"
#include "texts.hpp"

namespace isodxf {
namespace {

BadConversion unwritable(const std::string& name) {
    return BadConversion(std::string(texts::unwritable_drawing) + name);
}

}  // namespace

DrawingFile::DrawingFile(const std::string& final_name) : file_(final_name) {
    if (!file_.is_open()) throw unwritable(final_name);
}

void DrawingFile::complete() {
    if (!file_.commit()) throw unwritable(file_.final_path());
}

}  // namespace isodxf
