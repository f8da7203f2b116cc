// Reading and writing the project file with the system's reason on failure.
#pragma once

#include <QString>

#include "core/text_file_codec.h"

struct ProjectFileRead {
    bool ok = false;
    DecodedText decoded;
    QString error;  // the system's reason, when not ok
};

// Reads the whole file before anything else changes.
ProjectFileRead readProjectFile(const QString &path);

struct ProjectFileWrite {
    bool ok = false;
    QString error;  // Hungarian text for the dialog, when not ok
};

// Writes atomically (a temporary file renamed over the old one), so a failed
// write leaves the old file whole. A text the format's code page cannot hold
// is not written; the error names the character and its line.
ProjectFileWrite writeProjectFile(const QString &path, const QString &text,
                                  const TextFileFormat &format);
