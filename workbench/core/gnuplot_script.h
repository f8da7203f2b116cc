// The gnuplot script that contours the receptor grid into the contour
// table, and the lines the contour page shows about it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A single-quoted gnuplot string: each ' is doubled, nothing else is special.
QString gpSingleQuoted(const QString &text);

// A double-quoted gnuplot string: '\' and '"' escaped, and '`' written as
// "\140", since gnuplot runs a back-quoted text through the shell even
// inside double quotes.
QString gpDoubleQuoted(const QString &text);

// Whether a path can stand in the script: no control character (a line
// break would end the script line inside the string), and no leading '<' or
// '|', which gnuplot reads as a command to run.
bool scriptSafePath(const QString &path);

// The title: the project file's name without folder and extension.
QString gnuplotTitle(const QString &futid);

// The thirteen lines, contour levels from `minimum` by `step` to `maximum`.
// Both paths must pass scriptSafePath.
QStringList gnuplotScript(const QString &title, const QString &ktrPath, const QString &datPath,
                          int minimum, int step, int maximum);
// The same with the levels as text, written as given: the command-line
// writer takes levels such as "2.5", which the workbench's boxes never give.
// Each must be a plain decimal number.
QStringList gnuplotScript(const QString &title, const QString &ktrPath, const QString &datPath,
                          const QString &minimum, const QString &step, const QString &maximum);

// The file's bytes: UTF-8, so that any path reaches gnuplot as the file
// system spells it, and CR LF after every line.
QByteArray gnuplotScriptBytes(const QStringList &lines);

// "Kontúrozás:     kezdő=30dB  lépésköz=1dB  záró=90dB"
QString contourHeading(int minimum, int step, int maximum);
// "Kontúrfájl -> DXF konverzió:"
QString conversionHeading();
// "eredményfájl: " + the contour table's path
QString contourResultLine(const QString &ktrPath);
