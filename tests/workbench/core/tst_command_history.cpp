// The command history panel's lines and their time stamps.
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include "core/command_history.h"

namespace {

// 14:07:05 on 3 Feb 2025, in UTC, whose abbreviation a zone token would print.
QDateTime sampleTime() {
    // A fixed UTC moment keeps every stamp reproducible. Minutes 07 and seconds 05 show whether a
    // locale pads with zeros.
    return QDateTime(QDate(2025, 2, 3), QTime(14, 7, 5), QTimeZone::utc());
}

}  // namespace

class TestCommandHistory : public QObject {
    Q_OBJECT

private slots:
    void stampInTheCLocale() {
        // The C locale gives "3 Feb 2025 14:07:05" for the sample time, as the pattern below
        // allows.
        const QString stamp = historyStamp(sampleTime(), QLocale::c());
        // "3 Feb 2025 14:07:05": short date, long time, no zone.
        static const QRegularExpression shape(
            QStringLiteral("^\\d{1,2} \\w{3} \\d{4} 14:07:05$"));
        // On failure the message shows the stamp that was produced.
        QVERIFY2(shape.match(stamp).hasMatch(), qPrintable(stamp));
    }

    void stampInSomeLocales_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("pattern");
        // The optional blanks in the pattern accept the Hungarian date with or without a space
        // after each dot.
        QTest::newRow("Hungarian") << QLocale(QLocale::Hungarian, QLocale::Hungary)
                                   << QStringLiteral("^2025\\. ?02\\. ?03\\. 14:07:05$");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringLiteral("^03\\.02\\.25 14:07:05$");
        // The US form uses a 12-hour clock with an unpadded hour, and it may or may not have a
        // blank before PM.
        QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates)
                                      << QStringLiteral("^2/3/25 2:07:05\\s?PM$");
        // "HH 'h' mm 'min' ss 's' t": the quoted letters stay.
        QTest::newRow("French (Canada)") << QLocale(QLocale::French, QLocale::Canada)
                                         << QStringLiteral("^2025-02-03 14 h 07 min 05 s$");
        // "H:mm:ss (t)": the brackets go with the zone.
        QTest::newRow("Basque") << QLocale(QLocale::Basque, QLocale::Spain)
                                << QStringLiteral("^\\S+ 14:07:05$");
        // "t HH:mm:ss": the zone in front.
        QTest::newRow("Burmese") << QLocale(QLocale::Burmese, QLocale::Myanmar)
                                 << QStringLiteral("^\\S+ \\S+$");
    }

    void stampInSomeLocales() {
        QFETCH(QLocale, locale);
        QFETCH(QString, pattern);
        // Each locale's stamp must match its pattern and must never contain "UTC", even though the
        // time is in UTC.
        const QString stamp = historyStamp(sampleTime(), locale);
        QVERIFY2(QRegularExpression(pattern).match(stamp).hasMatch(),
                 qPrintable(locale.name() + QStringLiteral(": ") + stamp));
        QVERIFY2(!stamp.contains(QStringLiteral("UTC")), qPrintable(stamp));
    }

    // For every locale Qt knows: the short date, one blank, then the time
    // without a zone name, a left-over bracket or a dangling separator.
    void noLocaleShowsTheZone() {
        const QDateTime when = sampleTime();
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        QVERIFY(!locales.isEmpty());
        for (const QLocale &locale : locales) {
            const QString stamp = historyStamp(when, locale);
            // The stamp must start with exactly the locale's short date followed by one blank;
            // whatever follows is taken as the time part.
            const QString date = locale.toString(when.date(), QLocale::ShortFormat);
            const QString context = locale.name() + QStringLiteral(": [") + stamp + QLatin1Char(']');
            QVERIFY2(stamp.startsWith(date + QLatin1Char(' ')), qPrintable(context));
            const QString time = stamp.mid(date.size() + 1);
            QVERIFY2(!time.isEmpty(), qPrintable(context));
            // Leading or trailing whitespace would be left behind if a zone token were removed
            // without its separator.
            QVERIFY2(time == time.trimmed(), qPrintable(context));
            QVERIFY2(!time.contains(QStringLiteral("UTC")) && !time.contains(QStringLiteral("GMT")),
                     qPrintable(context));
            // Empty brackets would remain where a zone inside "(t)" or "[t]" had been removed.
            QVERIFY2(!time.contains(QStringLiteral("()")) && !time.contains(QStringLiteral("[]")),
                     qPrintable(context));
            // A trailing comma would remain where a zone after ", " had been removed.
            QVERIFY2(!time.endsWith(QLatin1Char(',')), qPrintable(context));
            // The seconds are there: the long format, not the short one.
            QVERIFY2(time.contains(locale.toString(5)), qPrintable(context));
        }
    }

    void stampInAZoneWithAName() {
        const QTimeZone budapest("Europe/Budapest");
        if (!budapest.isValid()) QSKIP("no time-zone data for Europe/Budapest");
        // July falls in summer time in Budapest. The stamp must keep the local 09:30:15 rather
        // than convert to UTC, and must show no zone abbreviation.
        const QDateTime when(QDate(2025, 7, 1), QTime(9, 30, 15), budapest);
        const QString stamp = historyStamp(when, QLocale::c());
        QVERIFY2(stamp.endsWith(QStringLiteral(" 09:30:15")), qPrintable(stamp));
        QVERIFY2(!stamp.contains(QStringLiteral("CEST")), qPrintable(stamp));
    }

    void addStartAndResult() {
        CommandHistory history;
        const QLocale c = QLocale::c();
        // addStart writes the stamp, three blanks, the command and then the suffix exactly as
        // given. appendResult adds to the end of the last line, with no separator of its own.
        history.addStart(sampleTime(), QStringLiteral("velora4 site.inp vip"), QStringLiteral(" ..."), c);
        history.appendResult(QStringLiteral(" kész"));
        // A second start opens a new line. The suffix "..." is joined to the command with no
        // blank, because none was given.
        history.addStart(sampleTime(), QStringLiteral("isodxf site"), QStringLiteral("..."), c);
        const QString stamp = historyStamp(sampleTime(), c);
        QCOMPARE(history.lines(),
                 QStringList({stamp + QStringLiteral("   velora4 site.inp vip ... kész"),
                              stamp + QStringLiteral("   isodxf site...")}));
        // text is the lines joined by line feeds, with no line feed after the last one.
        QCOMPARE(history.text(), history.lines().join(QLatin1Char('\n')));
    }

    void aResultWithoutAStartIsALine() {
        CommandHistory history;
        // With no line yet, appendResult makes the result a line of its own.
        history.appendResult(QStringLiteral("hiba"));
        QCOMPARE(history.lines(), QStringList({QStringLiteral("hiba")}));
    }

    void removeBlankLines() {
        CommandHistory history;
        // A null QString counts as a blank line.
        history.setLines({QStringLiteral("x"), QString(), QStringLiteral("y")});
        history.removeBlankLines();
        QCOMPARE(history.lines(), QStringList({QStringLiteral("x"), QStringLiteral("y")}));

        // Lines of only blanks or tabs are dropped, as are null and empty strings. A line with
        // real content keeps its surrounding blanks, as " y " shows.
        history.setLines({QStringLiteral("   "), QStringLiteral("x"), QStringLiteral("\t \t"),
                          QStringLiteral(" y "), QString(), QStringLiteral("")});
        history.removeBlankLines();
        QCOMPARE(history.lines(), QStringList({QStringLiteral("x"), QStringLiteral(" y ")}));

        history.setLines({QString(), QStringLiteral(" ")});
        history.removeBlankLines();
        // When every line is blank the history ends up empty, and text is then an empty string.
        QVERIFY(history.lines().isEmpty());
        QCOMPARE(history.text(), QString());
    }

    void clearAndSetLines() {
        CommandHistory history;
        history.setLines({QStringLiteral("a"), QStringLiteral("b")});
        // setLines replaces the lines outright, and clear empties them.
        QCOMPARE(history.text(), QStringLiteral("a\nb"));
        history.clear();
        QVERIFY(history.lines().isEmpty());
    }
};

// GUILESS: the tests need no widgets, so no GUI application object is made.
QTEST_GUILESS_MAIN(TestCommandHistory)
#include "tst_command_history.moc"
