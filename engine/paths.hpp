// Names of the files the engine derives from its input path. Nothing here
// throws except on allocation failure.
#pragma once

#include <string>
#include <string_view>

namespace velora {

// The text after the last '/' or '\', or the whole path when it has neither.
std::string_view file_name_part(std::string_view path);

// The path up to and including its last '/' or '\'; empty when it has none.
std::string_view directory_part(std::string_view path);

// The input path with the extension of its file name replaced by `extension`
// (".dat"), or with `extension` appended when the file name has none. The
// result never names the input file itself, so no output can overwrite it.
std::string path_with_ext(std::string_view input_path, std::string_view extension);

}  // namespace velora
