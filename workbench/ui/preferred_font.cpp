/*
 * Picks fonts by family name, taking a family only when it is installed and, for the fixed-pitch
 * case, only when Qt really lays it out with fixed pitch.
 */
#include "ui/preferred_font.h"

#include <QFontInfo>
#include <QStringList>

namespace {

// The family must be in the installed list (in any case), and the face Qt resolves for it must
// have that same name and be fixed pitch.
bool isInstalledFixedPitch(const QStringList &installed, const QString &family)
{
    if (family.isEmpty() || !installed.contains(family, Qt::CaseInsensitive))
        return false;
    const QFontInfo resolved{QFont(family)};
    return resolved.fixedPitch() && resolved.family().compare(family, Qt::CaseInsensitive) == 0;
}

}  // namespace

QFont preferredFont(const QString &family, QFontDatabase::SystemFont fallback)
{
    // Asking for a missing family would give fontconfig's default: only an
    // installed family is taken by name.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return QFont(family);
    return QFontDatabase::systemFont(fallback);
}

QFont fixedPitchFont(const QString &family)
{
    const QStringList installed = QFontDatabase::families();
    const QString systemFixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (const QString &candidate : {family, QStringLiteral("DejaVu Sans Mono"), systemFixed}) {
        if (isInstalledFixedPitch(installed, candidate))
            return QFont(candidate);
    }
    // Otherwise every installed family is tried in turn, and the first that passes is used.
    for (const QString &candidate : installed) {
        if (isInstalledFixedPitch(installed, candidate))
            return QFont(candidate);
    }
    // This is the last resort, taken even when it does not pass the check.
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}
