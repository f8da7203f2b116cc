#include "core/run_log.h"

#include "common/result_names.hpp"
#include "core/cp1250.h"
#include "core/project_paths.h"

QString vipLogPath(const QString &futid, const QString &futmag) {
    return resultPath(futid, futmag, suffixText(velora::result_suffix::points_run_log));
}

QString gridLogPath(const QString &futid, const QString &futmag) {
    return resultPath(futid, futmag, suffixText(velora::result_suffix::grid_run_log));
}

QByteArray runLogBytes(const QStringList &lines) {
    QByteArray bytes;
    // The lines came from the child's Windows-1250 output, so every
    // character has its byte.
    for (const QString &line : lines) bytes += toCp1250(line) + "\r\n";
    return bytes;
}
