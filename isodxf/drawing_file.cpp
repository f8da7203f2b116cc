#include "drawing_file.hpp"

#include <random>

#include "bad_conversion.hpp"
#include "texts.hpp"

namespace isodxf {
namespace {

BadConversion unwritable(const std::string& name) {
    return BadConversion(std::string(texts::unwritable_drawing) + name);
}

// A random part keeps the name clear of the user's files and of a file left
// by a run that was killed.
std::filesystem::path temporary_beside(const std::string& final_name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            final_name + "." + std::to_string(random() % 1000000) + ".tmp";
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) && !error) return candidate;
    }
    throw unwritable(final_name);
}

}  // namespace

DrawingFile::DrawingFile(const std::string& final_name)
    : final_name_(final_name), temporary_(temporary_beside(final_name)) {
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_) throw unwritable(final_name_);
}

DrawingFile::~DrawingFile() {
    if (completed_) return;
    stream_.close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void DrawingFile::complete() {
    stream_.close();
    if (stream_.fail()) throw unwritable(final_name_);
    std::error_code error;
    std::filesystem::rename(temporary_, final_name_, error);
    if (error) throw unwritable(final_name_);
    completed_ = true;
}

}  // namespace isodxf
