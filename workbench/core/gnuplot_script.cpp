/*
 * Builds the gnuplot script that contours the levels file into a contour table, plus the Hungarian
 * lines the contour page shows. The quoting helpers keep a title or path inside its string. The
 * int overload of gnuplotScript only formats its numbers and passes them to the text one.
 */
#include "core/gnuplot_script.h"

#include <QFileInfo>

QString gpSingleQuoted(const QString &text) {
    QString doubled = text;
    // Only the quote needs care here: "it's" becomes 'it''s', and a backslash stays as it is.
    doubled.replace(u'\'', QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString gpDoubleQuoted(const QString &text) {
    QString escaped;
    // The two extra characters are the quotes; each escape adds more, so the reserve is only a
    // first guess.
    escaped.reserve(text.size() + 2);
    escaped += u'"';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"') {
            escaped += u'\\';
            escaped += c;
        } else if (c == u'`') {
            escaped += QLatin1String("\\140");
        } else {
            escaped += c;
        }
    }
    escaped += u'"';
    return escaped;
}

bool scriptSafePath(const QString &path) {
    for (const QChar c : path) {
        // DEL counts as a control character along with everything below space.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    // Trimmed first, so " |cmd" is refused just as "|cmd" is.
    const QString start = path.trimmed();
    return !start.startsWith(u'<') && !start.startsWith(u'|');
}

// Only the last suffix goes: "dir/ut.v2.inp" gives "ut.v2".
QString gnuplotTitle(const QString &futid) { return QFileInfo(futid).completeBaseName(); }

QStringList gnuplotScript(const QString &title, const QString &ktrPath, const QString &datPath,
                          int minimum, int step, int maximum) {
    return gnuplotScript(title, ktrPath, datPath, QString::number(minimum), QString::number(step),
                         QString::number(maximum));
}

QStringList gnuplotScript(const QString &title, const QString &ktrPath, const QString &datPath,
                          const QString &minimum, const QString &step, const QString &maximum) {
    // "set table" comes before "splot", so the plot is written into the table file at ktrPath.
    return {
        QStringLiteral("set noborder"),
        QStringLiteral("set mapping cartesian"),
        QStringLiteral("set nosurface"),
        QStringLiteral("set title ") + gpDoubleQuoted(title),
        QStringLiteral("set contour base"),
        QStringLiteral("set cntrparam cubicspline"),
        QStringLiteral("set cntrparam levels incremental %1, %2, %3").arg(minimum, step, maximum),
        QStringLiteral("set view 0,0,1"),
        QStringLiteral("set style data lines"),
        QStringLiteral("set format y \"%.1f\""),
        QStringLiteral("set format x \"%.1f\""),
        QStringLiteral("set table ") + gpSingleQuoted(ktrPath),
        QStringLiteral("splot ") + gpSingleQuoted(datPath),
    };
}

QByteArray gnuplotScriptBytes(const QStringList &lines) {
    QByteArray bytes;
    // The last line gets its CR LF too.
    for (const QString &line : lines) bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QString contourHeading(int minimum, int step, int maximum) {
    return QStringLiteral("Kontúrozás:     kezdő=%1dB  lépésköz=%2dB  záró=%3dB")
        .arg(minimum)
        .arg(step)
        .arg(maximum);
}

QString conversionHeading() { return QStringLiteral("Kontúrfájl -> DXF konverzió:"); }

QString contourResultLine(const QString &ktrPath) {
    return QStringLiteral("eredményfájl: ") + ktrPath;
}
