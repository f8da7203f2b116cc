// The scan of the input text behind the "Számítás" button: which runs the
// input allows, the receptor grid's Y extent and spacing, and the heights
// offered in the height chooser.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

struct ScanResult {
    bool lehetVIP = false;  // a line starts with ZVIP
    bool lehetREC = false;  // a line starts with ZREC
    std::optional<double> REC_y;   // second field of the last ZREC line
    std::optional<double> REC_dy;  // fourth field of the last ZREC line
    QStringList heights;           // the fifth fields of every ZREC line, expanded
    // Set when a field could not be converted. The scan stopped at that line,
    // so the other members hold only what the lines before it gave.
    QString error;
};

ScanResult scanInput(const QStringList &lines);

// Cuts the next field off the front of `rest`: leading blanks and tabs are
// skipped, and the field ends before the next blank or tab.
QString nextField(QString &rest);

// A height field: "4" is the one item "4"; "a-b/c" gives a, a+c, a+2c, ...
// up to b. A number of the range form that is not an integer, a step below
// 1, or more than 10001 items leave the list empty and set *error.
QStringList expandHeights(const QString &field, QString *error = nullptr);

// futmag: empty when nothing is chosen or the list holds a single item,
// else "-" + the chosen item.
QString heightSuffix(const QString &chosenText, int itemCount);

// The item to select again after the list was refilled: the remembered one
// while it is still inside the list, else the first, else none (-1).
int reselectedHeight(int rememberedIndex, int itemCount);

// A number of the input language: '.' or ',' as the decimal mark, an
// optional sign and exponent, and nothing else, as the engine reads it.
std::optional<double> parseInputNumber(const QString &text);

// The texts of a failed conversion, as the error dialog shows them.
QString notANumberText(const QString &text);
QString notAnIntegerText(const QString &text);
