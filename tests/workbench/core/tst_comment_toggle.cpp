// "(In)Aktivál" on one line: switching a command off and on again.
#include <QTest>

#include "core/comment_toggle.h"

// Each row feeds toggleComment one line and compares the result; the second pair of slots checks
// that toggling twice restores ordinary commands.
class TestCommentToggle : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the rule: a line starting with '#' loses that one mark and at most one
    // following blank, and any other line, blank or indented included, gains "# " in front. Only
    // column zero counts, so " # x" is switched off again, and a tab after the mark is kept.
    void comment_toggle_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("toggled");
        QTest::newRow("command is switched off") << "ZPOF P1 100 200 1 95" << "# ZPOF P1 100 200 1 95";
        QTest::newRow("mark and blank are taken away") << "# ZPOF P1" << "ZPOF P1";
        QTest::newRow("mark alone is taken away") << "#ZPOF P1" << "ZPOF P1";
        QTest::newRow("empty line stays") << "" << "";
        QTest::newRow("blank line is switched off") << "  " << "#   ";
        QTest::newRow("indented command is switched off") << " ZPOF" << "#  ZPOF";
        QTest::newRow("indented comment is not recognised") << " # x" << "#  # x";
        QTest::newRow("only one mark goes") << "##x" << "#x";
        QTest::newRow("only one blank goes") << "#  x" << " x";
        QTest::newRow("lone mark") << "#" << "";
        QTest::newRow("mark and blank only") << "# " << "";
        QTest::newRow("tab after the mark stays") << "#\tx" << "\tx";
    }

    void comment_toggle() {
        QFETCH(QString, line);
        QFETCH(QString, toggled);
        QCOMPARE(toggleComment(line), toggled);
    }

    // A line switched off comes back unchanged when switched on again.
    void comment_toggle_twice_restores_a_command_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("command") << "ZREC 1000 800 10 10 4";
        QTest::newRow("leading blanks") << "   ZVIP V1 1 2 3";
        QTest::newRow("trailing blanks") << "ZPRN név  ";
    }

    // This holds only for lines that do not start with '#': " ZPOF" becomes "#  ZPOF", which loses
    // "# " and is " ZPOF" again.
    void comment_toggle_twice_restores_a_command() {
        QFETCH(QString, line);
        QCOMPARE(toggleComment(toggleComment(line)), line);
    }
};

QTEST_GUILESS_MAIN(TestCommentToggle)
#include "tst_comment_toggle.moc"
