/*
 * Converts QString paths to and from the engine's byte-string paths through QFile's file-name
 * encoding.
 */
#include "core/path_bytes.h"

#include <QByteArray>
#include <QFile>

std::string pathBytes(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString pathFromBytes(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}
