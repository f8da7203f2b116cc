/*
 * Derives a grid run's time estimate from a test run's single-thread figure and formats the time,
 * thread-count and caption texts. parseTestFigure pulls the figure from the test run's last line,
 * and estimateSeconds scales it by threads and physical cores.
 */
#include "core/run_estimate.h"

#include <algorithm>
#include <cmath>

#include "core/input_scan.h"

int estimateSeconds(int testSeconds, int threads, int physicalCores) {
    const double total = testSeconds;
    const int n = std::max(threads, 1);
    const int cores = std::max(physicalCores, 1);
    // Within the cores: 400 s on 4 threads gives trunc(100) + 30 = 130 s.
    double seconds = std::trunc(total / n) + 30;
    // Beyond the cores: 400 s with 4 cores and 8 threads gives (100 + 30) × (100 − 4 × 2.5) / 100
    // = 117 s.
    if (n > cores) {
        // Past 40 extra threads the factor turns negative; 0 is the floor.
        seconds = std::trunc((total / cores + 30) * (100 - (n - cores) * 20.0 / 8) / 100);
    }
    // The clamp floors a negative factor at 0 and caps a figure too large for int.
    return static_cast<int>(std::clamp(seconds, 0.0, 2147483647.0));
}

QString formatEstimate(int seconds) {
    // Hours are not wrapped, so 100 hours prints as "100".
    return QString::asprintf("%.2d : %.2d : %.2d s", seconds / 3600, (seconds % 3600) / 60,
                             seconds % 60);
}

QString formatElapsed(qint64 seconds) {
    return QString::asprintf("%2lld : %2lld : %2lld", seconds / 3600, (seconds % 3600) / 60,
                             seconds % 60);
}

QString noEstimateText() { return QStringLiteral("-- : -- : --"); }

QString threadsLabel(int threads) { return QString::asprintf("%2d db", threads); }

QString gridCaption(int threads) {
    return QStringLiteral("REC.HÁLÓ SZÁMÍTÁS %1 szálon").arg(threads, 2);
}

TestFigure parseTestFigure(const QString &lastLine) {
    const qsizetype first = lastLine.indexOf(u':');
    if (first < 0) return {};
    const qsizetype second = lastLine.indexOf(u':', first + 1);
    // Without a second ':' there is no figure, and the output is shown.
    if (second < 0) return {};
    // For a line such as "a: 230 :b", the text between the colons is trimmed to "230".
    const QString text = lastLine.mid(first + 1, second - first - 1).trimmed();
    if (text.isEmpty()) return {};
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // A figure that is not a number is reported together with its text, not dropped as Empty.
    if (!ok) return {TestFigure::NotInteger, 0, notAnIntegerText(text)};
    return {TestFigure::Value, value, QString()};
}
