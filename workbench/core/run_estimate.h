// The grid run's time estimate from the test run's figure, and the texts of
// the thread count, the estimate and the elapsed time.
#pragma once

#include <QString>

// Seconds for a grid run on `threads` threads, from the single-thread figure
// `testSeconds` and the `physicalCores`. Up to the physical cores the work
// divides; each thread beyond them takes 2.5 % off the estimate for the
// physical count instead, since hyper-threads add little. Never below 0.
int estimateSeconds(int testSeconds, int threads, int physicalCores);

// "%.2d : %.2d : %.2d s": "00 : 03 : 50 s".
QString formatEstimate(int seconds);
// "%2d : %2d : %2d": " 0 :  1 :  5".
QString formatElapsed(qint64 seconds);
// The text of both time labels while there is no figure.
QString noEstimateText();
// "%2d db": " 4 db".
QString threadsLabel(int threads);
// "REC.HÁLÓ SZÁMÍTÁS %2d szálon".
QString gridCaption(int threads);

// The figure on the test run's last line: the text between its first and
// second ':', blanks trimmed.
struct TestFigure {
    enum Kind { Empty, Value, NotInteger };
    Kind kind = Empty;
    int value = 0;  // when kind is Value
    QString error;  // when kind is NotInteger: the conversion error's text
};

TestFigure parseTestFigure(const QString &lastLine);
