// The output page's lines while a child writes: complete lines, the
// unfinished line shown every 20th tick and overwritten in place.
#include <QTest>

#include "core/output_pane_model.h"

namespace {

// The model together with a copy of the page built only from the edits it
// returns, as the widget builds its text. The two must never differ.
class Page {
public:
    // Models the output page while a child program writes: whole lines are appended, and pending
    // characters are shown as a fragment line on every 20th tick and replaced in place. Page
    // drives OutputPaneModel and rebuilds the page only from the PaneEdit values it returns,
    // comparing that copy with model.lines() after every edit, so a wrong edit fails at the step
    // that made it. The tests cover the tick counter, the replacement of a line equal to the last
    // after trimming, the lines that are ignored, clearing, and the direct appendLine and setLines
    // calls.
    void chars(const QString &text) { apply(m_model.onChars(text)); }
    void line(const QString &text, OutputType type = otEntireLine) { apply(m_model.onLine(text, type)); }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) apply(m_model.onTick());
    }
    PaneEdit tick() {
        const PaneEdit edit = m_model.onTick();
        apply(edit);
        return edit;
    }
    void clear() {
        m_model.clear();
        m_shown.clear();
    }

    const QStringList &shown() const { return m_shown; }
    const OutputPaneModel &model() const { return m_model; }

private:
    // A ReplaceLast edit on an empty page would have no line to overwrite, so that is checked
    // first.
    void apply(const PaneEdit &edit) {
        if (edit.kind == PaneEdit::AppendLine) m_shown.append(edit.text);
        if (edit.kind == PaneEdit::ReplaceLast) {
            QVERIFY(!m_shown.isEmpty());
            m_shown.last() = edit.text;
        }
        QCOMPARE(m_model.lines(), m_shown);
    }

    OutputPaneModel m_model;
    QStringList m_shown;
};

}  // namespace

class TestOutputPaneModel : public QObject {
    Q_OBJECT

private slots:
    void partialLineShownEveryTwentyTicksAndOverwrittenInPlace() {
        Page page;
        page.line(QStringLiteral("Receptorháló számítás"));
        page.chars(QStringLiteral("sor: 1 "));
        // Nineteen ticks show nothing; the twentieth appends the fragment.
        page.ticks(19);
        QCOMPARE(page.shown(), QStringList{"Receptorháló számítás"});
        QCOMPARE(page.tick(), (PaneEdit{PaneEdit::AppendLine, "sor: 1 "}));
        // The flag records that the last shown line is a fragment, so the next edit overwrites it.
        QVERIFY(page.model().oulinfrag());

        page.chars(QStringLiteral("2 3 "));
        page.ticks(19);
        QCOMPARE(page.tick(), (PaneEdit{PaneEdit::ReplaceLast, "sor: 1 2 3 "}));

        // The line end arrives: the whole line takes the fragment's place.
        page.chars(QStringLiteral("4"));
        page.line(QStringLiteral("sor: 1 2 3 4"));
        QCOMPARE(page.shown(), (QStringList{"Receptorháló számítás", "sor: 1 2 3 4"}));
        QVERIFY(!page.model().oulinfrag());
        // The whole line replaces the pending characters, so they are cleared and not shown twice.
        QVERIFY(page.model().outputstr().isEmpty());

        page.line(QStringLiteral("kész"));
        QCOMPARE(page.shown(), (QStringList{"Receptorháló számítás", "sor: 1 2 3 4", "kész"}));
    }

    void ticksWithoutPendingCharactersShowNothing() {
        Page page;
        page.line(QStringLiteral("a"));
        page.ticks(45);
        QCOMPARE(page.shown(), QStringList{"a"});
        // The counter runs on without pending characters: 45 ticks leave it at 45 mod 20 = 5.
        QCOMPARE(page.model().oucounter(), 5);
    }

    void trimmedEqualLineReplacesTheLast_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("same") << "50%" << "50%" << QStringList{"50%"};
        // The lines are compared after trimming, but the shown line takes the second one's
        // padding.
        QTest::newRow("other padding") << "  50% " << "50%   " << QStringList{"50%   "};
        QTest::newRow("different") << "50%" << "60%" << QStringList{"50%", "60%"};
        // Only outer blanks are trimmed, so "5 0%" and "50%" differ.
        QTest::newRow("inner blanks count") << "5 0%" << "50%" << QStringList{"5 0%", "50%"};
        // Both trim to empty, so the second replaces the first.
        QTest::newRow("empty lines") << "" << "  " << QStringList{"  "};
    }

    void trimmedEqualLineReplacesTheLast() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, shown);
        Page page;
        page.line(first);
        page.line(second);
        QCOMPARE(page.shown(), shown);
    }

    // gnuplot's own lines are not shown, and what was pending stays pending.
    void gnuplotLineIgnoredKeepsPendingCharacters() {
        Page page;
        page.line(QStringLiteral("eleje"));
        page.chars(QStringLiteral("gnuplot> splot"));
        page.line(QStringLiteral("gnuplot> splot"));
        QCOMPARE(page.shown(), QStringList{"eleje"});
        QCOMPARE(page.model().outputstr(), QStringLiteral("gnuplot> splot"));
    }

    void unfinishedLineReportsAreIgnored() {
        Page page;
        page.chars(QStringLiteral("10%"));
        // A report of an unfinished line adds nothing and leaves the pending characters in place.
        page.line(QStringLiteral("10%"), otBeginningOfLine);
        QVERIFY(page.shown().isEmpty());
        QCOMPARE(page.model().outputstr(), QStringLiteral("10%"));
    }

    // A run stopped while a fragment was shown must not make the next run's
    // first line overwrite a line of the cleared page.
    void clearForgetsTheFragment() {
        Page page;
        page.chars(QStringLiteral("félkész"));
        page.ticks(20);
        QVERIFY(page.model().oulinfrag());
        page.clear();
        // After clear, the tick counter must start again, since 19 ticks show nothing.
        page.ticks(19);
        QVERIFY(page.shown().isEmpty());
        page.line(QStringLiteral("új futás"));
        page.line(QStringLiteral("második"));
        QCOMPARE(page.shown(), (QStringList{"új futás", "második"}));
    }

    void workbenchLinesAndWholeText() {
        OutputPaneModel model;
        QCOMPARE(model.appendLine(QString()), (PaneEdit{PaneEdit::AppendLine, ""}));
        QCOMPARE(model.appendLine(QStringLiteral("Kontúrozás:")),
                 (PaneEdit{PaneEdit::AppendLine, "Kontúrozás:"}));
        QCOMPARE(model.lines(), (QStringList{"", "Kontúrozás:"}));
        model.onChars(QStringLiteral("x"));
        // setLines replaces the page and also drops the pending "x".
        model.setLines({QStringLiteral("t:800:57")});
        QCOMPARE(model.lines(), QStringList{"t:800:57"});
        QVERIFY(model.outputstr().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOutputPaneModel)
#include "tst_output_pane_model.moc"
