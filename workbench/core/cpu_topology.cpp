/*
 * Counts physical processor cores for the run time estimate. It tries the sysfs topology lists
 * first, then the (physical id, core id) pairs of a cpuinfo file, then the logical count, and the
 * first nonzero count wins. Each reader returns 0 when its source is missing or yields nothing,
 * and that 0 is how physicalCoreCount moves on to the next source.
 */
#include "core/cpu_topology.h"

#include <algorithm>
#include <set>
#include <utility>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// A file that cannot be opened gives an empty string, which callers take as no list.
QString readTrimmed(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(file.readAll()).trimmed();
}

// Each core lists the logical processors it runs; the lists are the same for
// all of them, so the distinct lists are the cores.
int coresFromSys(const QString &sysRoot) {
    const QDir cpus(sysRoot + QStringLiteral("/devices/system/cpu"));
    // Only cpuN entries count; other entries of the directory, such as cpufreq or cpuidle, are
    // skipped.
    static const QRegularExpression cpuName(QStringLiteral("^cpu[0-9]+$"));
    std::set<QString> siblingLists;
    for (const QString &name : cpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!cpuName.match(name).hasMatch()) continue;
        const QString topology = cpus.filePath(name) + QStringLiteral("/topology/");
        // Kernels before 5.7 call the list thread_siblings_list.
        QString list = readTrimmed(topology + QStringLiteral("core_cpus_list"));
        if (list.isEmpty()) list = readTrimmed(topology + QStringLiteral("thread_siblings_list"));
        // E.g. four cores with two threads each: cpu0 and cpu4 both give "0,4", so the set ends
        // with four lists.
        if (!list.isEmpty()) siblingLists.insert(list);
    }
    return static_cast<int>(siblingLists.size());
}

int coresFromCpuinfo(const QString &cpuinfo) {
    QFile file(cpuinfo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    std::set<std::pair<QString, QString>> cores;
    QString physicalId;
    QString coreId;
    bool hasCoreId = false;
    // Records one processor's block. A block without a core id adds nothing, and a missing
    // physical id stays empty, so such pairs still differ by core id.
    auto endOfProcessor = [&] {
        if (hasCoreId) cores.emplace(physicalId, coreId);
        physicalId.clear();
        coreId.clear();
        hasCoreId = false;
    };
    const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            endOfProcessor();
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) continue;
        const QString key = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("physical id")) {
            physicalId = value;
        } else if (key == QLatin1String("core id")) {
            coreId = value;
            hasCoreId = true;
        }
    }
    // The last block may not end in a blank line.
    endOfProcessor();
    return static_cast<int>(cores.size());
}

}  // namespace

int physicalCoreCount(const QString &sysRoot, const QString &cpuinfo, int logicalCount) {
    // At least 1, so the clamp below always has a valid range.
    const int logical = std::max(logicalCount, 1);
    int cores = coresFromSys(sysRoot);
    if (cores == 0) cores = coresFromCpuinfo(cpuinfo);
    if (cores == 0) cores = logical;
    // More cores than allowed processors are cut down: 8 cores with a logicalCount of 4 give 4.
    return std::clamp(cores, 1, logical);
}
