// A path as the engine's library takes it: the bytes the operating system
// names the file with (QFile's encoding), never the text's own UTF-8, so
// that a name with accents opens the same file on every system.
#pragma once

#include <QString>

#include <string>
#include <string_view>

std::string pathBytes(const QString &path);
// The path whose bytes `bytes` are, as the engine's library gives it back.
QString pathFromBytes(std::string_view bytes);
