// The number of physical processor cores, for the run time estimate.
#pragma once

#include <QString>
#include <QThread>

// Counts the distinct core siblings lists under `sysRoot`
// (devices/system/cpu/cpuN/topology), else the distinct (physical id,
// core id) pairs of `cpuinfo`, else takes `logicalCount`. The result lies in
// [1, logicalCount], since the workbench may be allowed fewer processors
// than the machine has.
int physicalCoreCount(const QString &sysRoot = QStringLiteral("/sys"),
                      const QString &cpuinfo = QStringLiteral("/proc/cpuinfo"),
                      int logicalCount = QThread::idealThreadCount());
