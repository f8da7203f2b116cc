// What velora4-contrib wrote beside an input, kept in SITE-contrib-fajlok.txt
// (a file name a line, Windows-1250, CR LF), so that a re-sum writes over
// its own earlier results but never over a file of the same name that it
// did not write: an engineer's own, or another program's. Throws VLError.
#pragma once

#include <string>
#include <vector>

namespace velora {

// Refuses, naming the first, when a file in `targets` exists and is not on
// the record of `input_path`.
void refuse_unrecorded_files(const std::string& input_path, const std::vector<std::string>& targets);

// Adds the files in `written` to the record of `input_path`.
void record_written_files(const std::string& input_path, const std::vector<std::string>& written);

}  // namespace velora
