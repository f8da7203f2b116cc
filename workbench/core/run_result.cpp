/*
 * Maps the way a child process ended to the result text stored in the command history. A failure
 * to start outranks a stop, which outranks the exit code.
 */
#include "core/run_result.h"

QString notStartedText() { return QStringLiteral("HIBA: Az alkalmazás nem indul!"); }

QString resultText(bool stopped, bool failedToStart, QProcess::ExitStatus status, int exitCode) {
    if (failedToStart) return notStartedText();
    if (stopped) return QStringLiteral("LEÁLLÍTVA");
    // For a crash Qt's exit code is the signal's number.
    const int code = status == QProcess::CrashExit ? 128 + exitCode : exitCode;
    switch (code) {
    case 0: return QStringLiteral("OK");
    case 1: return QStringLiteral("HIBA(alapadat)");
    case 3: return QStringLiteral("HIBA(szamitas)");
    default: return QStringLiteral("HIBA(%1)").arg(code);
    }
}
