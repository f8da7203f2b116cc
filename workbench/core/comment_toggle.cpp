/*
 * Toggles one line's leading comment mark, testing "# " before "#" so the blank goes too.
 */
#include "core/comment_toggle.h"

QString toggleComment(const QString &line) {
    if (line.isEmpty()) return line;
    if (line.startsWith(u"# ")) return line.mid(2);
    if (line.startsWith(u'#')) return line.mid(1);
    return QStringLiteral("# ") + line;
}
