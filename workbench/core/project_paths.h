// Names derived from the project file's path, and the page header texts.
#pragma once

#include <QString>

// The path without the extension of its file-name part: "/p/a.inp" gives
// "/p/a", "/p.d/a" stays as it is.
QString withoutExtension(const QString &path);

// futnev + futmag + ext: "/p/a" + "" + ".dat".
QString resultPath(const QString &futnev, const QString &futmag, const QString &ext);

struct ProjectHeaders {
    QString input;        // "Adatabevitel - " + name + mark
    QString calculation;  // "Számítás - " + name + mark
};

// name is futid or "Névtelen"; mark is " [módosítva]" when changed.
ProjectHeaders headers(const QString &futid, bool changed);
