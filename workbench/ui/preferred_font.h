// The fonts the program was drawn with (Courier New, Verdana) are seldom
// installed on Linux; the system's own font of the same kind stands in.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QString>

QFont preferredFont(const QString &family, QFontDatabase::SystemFont fallback);
