// A drawing is written whole or not at all (common/whole_file.hpp): under a
// temporary name in its own folder, taking its final name only when it is
// complete, so a failed or killed run leaves no partial drawing and never
// spoils a complete one from an earlier run.
#pragma once

#include <ostream>
#include <string>

#include "common/whole_file.hpp"

namespace isodxf {

class DrawingFile {
public:
    // Throws BadConversion when the temporary file cannot be created.
    explicit DrawingFile(const std::string& final_name);

    std::ostream& stream() { return file_.stream(); }

    // Closes the file and gives it its final name, replacing an earlier
    // drawing. Throws BadConversion when anything could not be written.
    // Without it the temporary file is removed.
    void complete();

private:
    velora::WholeFileWriter file_;
};

}  // namespace isodxf
