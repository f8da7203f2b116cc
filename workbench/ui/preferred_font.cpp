#include "ui/preferred_font.h"

#include <QStringList>

QFont preferredFont(const QString &family, QFontDatabase::SystemFont fallback)
{
    // Asking for a missing family would give fontconfig's default, which is
    // not fixed-pitch: only an installed family is taken by name.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return QFont(family);
    return QFontDatabase::systemFont(fallback);
}
