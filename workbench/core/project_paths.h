// Names derived from the project file's path, and the page header texts.
#pragma once

#include <QString>

#include <string_view>

// The path without the extension of its file-name part: "/p/a.inp" gives
// "/p/a", "/p.d/a" stays as it is.
QString withoutExtension(const QString &path);

// The file `ext` of the project at `futid`, for the grid height `futmag`
// ("" or "-4"), named as the engine names its results: "/p/a.inp" gives
// "/p/a.dat" and "/p/a-4.dat", and a project saved as "/p/a.dat" gives
// "/p/a.dat.dat", never the project itself.
QString resultPath(const QString &futid, const QString &futmag, const QString &ext);

// One of the suffixes the system reserves (velora::result_suffix), as text.
QString suffixText(std::string_view suffix);

struct ProjectHeaders {
    QString input;        // "Adatabevitel - " + name + mark
    QString calculation;  // "Számítás - " + name + mark
};

// name is futid or "Névtelen"; mark is " [módosítva]" when changed.
ProjectHeaders headers(const QString &futid, bool changed);
