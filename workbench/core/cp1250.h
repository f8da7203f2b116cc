// Windows-1250, the code page of the system's text files, for Qt strings.
// The table is the common library's one table; the five bytes it leaves
// unassigned travel as U+0081, U+0083, U+0088, U+0090 and U+0098 and back, as
// Qt's own converters do, so no byte of a file is lost on the way through.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

QString fromCp1250(QByteArrayView bytes);

// A character without a Windows-1250 byte becomes '?' and sets *lossy.
QByteArray toCp1250(QStringView text, bool *lossy = nullptr);

// The first character of `text` that Windows-1250 cannot hold, with its
// position; -1 when every character fits.
qsizetype firstUnmappableCp1250(QStringView text);
