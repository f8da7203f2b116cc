// A drawing is written under a temporary name in its own folder and takes
// its final name only when it is complete, so a failed run leaves no partial
// drawing and never spoils a complete one from an earlier run.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace isodxf {

class DrawingFile {
public:
    // Throws BadConversion when the temporary file cannot be created.
    explicit DrawingFile(const std::string& final_name);
    // Removes the temporary file unless the drawing was completed.
    ~DrawingFile();
    DrawingFile(const DrawingFile&) = delete;
    DrawingFile& operator=(const DrawingFile&) = delete;

    std::ostream& stream() { return stream_; }

    // Closes the file and gives it its final name, replacing an earlier
    // drawing. Throws BadConversion when anything could not be written.
    void complete();

private:
    std::string final_name_;
    std::filesystem::path temporary_;
    std::ofstream stream_;
    bool completed_ = false;
};

}  // namespace isodxf
