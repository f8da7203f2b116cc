#include "core/run_log.h"

#include "core/cp1250.h"
#include "core/project_paths.h"

QString vipLogPath(const QString &futnev, const QString &futmag) {
    return resultPath(futnev, futmag, QStringLiteral("-vip.out"));
}

QString gridLogPath(const QString &futnev, const QString &futmag) {
    return resultPath(futnev, futmag, QStringLiteral("-rechalo.out"));
}

QByteArray runLogBytes(const QStringList &lines) {
    QByteArray bytes;
    // The lines came from the child's Windows-1250 output, so every
    // character has its byte.
    for (const QString &line : lines) bytes += toCp1250(line) + "\r\n";
    return bytes;
}
