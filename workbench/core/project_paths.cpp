#include "core/project_paths.h"

#include "common/result_names.hpp"
#include "core/path_bytes.h"

QString withoutExtension(const QString &path) {
    // As the engine's path_stem derives its output names: '/' and '\' both
    // end a directory, and only a dot inside the file-name part counts.
    const qsizetype nameStart =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart) return path;
    return path.left(dot);
}

QString resultPath(const QString &futid, const QString &futmag, const QString &ext) {
    // The suffix and the height are names of ours, never a user's path.
    return pathFromBytes(velora::path_with_ext(pathBytes(futid), pathBytes(ext), pathBytes(futmag)));
}

QString suffixText(std::string_view suffix) {
    return QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

ProjectHeaders headers(const QString &futid, bool changed) {
    const QString name = futid.isEmpty() ? QStringLiteral("Névtelen") : futid;
    const QString mark = changed ? QStringLiteral(" [módosítva]") : QString();
    return ProjectHeaders{QStringLiteral("Adatabevitel - ") + name + mark,
                          QStringLiteral("Számítás - ") + name + mark};
}
