// The log an engine run leaves next to the project: the lines of its output
// page, as the Windows program saved them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The project's "-vip.out" after an observation-point run.
QString vipLogPath(const QString &futid, const QString &futmag);
// The project's "-rechalo.out" after a grid run.
QString gridLogPath(const QString &futid, const QString &futmag);

// Windows-1250, every line ended by CR LF, the last one too.
QByteArray runLogBytes(const QStringList &lines);
