// The result text a finished child adds to the command history.
#pragma once

#include <QProcess>
#include <QString>

// "HIBA: Az alkalmazás nem indul!": the program was not found or could not
// be started.
QString notStartedText();

// "LEÁLLÍTVA" when stopped; else "OK" for exit code 0, "HIBA(alapadat)" for 1,
// "HIBA(szamitas)" for 3, "HIBA(n)" for any other n. A child killed by a
// signal s never counts as OK: "HIBA(128+s)", as a shell reports it.
QString resultText(bool stopped, bool failedToStart, QProcess::ExitStatus status, int exitCode);
