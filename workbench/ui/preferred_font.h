// The fonts the program was drawn with (Consolas, Courier New, Verdana) are
// seldom installed on Linux; an installed font of the same kind stands in.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QString>

QFont preferredFont(const QString &family, QFontDatabase::SystemFont fallback);

// `family` when it is installed and fixed pitch, else DejaVu Sans Mono (which
// install-deps.sh installs), else the first installed family Qt lays out
// with fixed pitch. The system's fixed font is not trusted by itself:
// fontconfig may answer with a "Mono" family that carries no spacing
// property (Noto Sans Mono), which Qt then sets as a proportional font.
QFont fixedPitchFont(const QString &family);
