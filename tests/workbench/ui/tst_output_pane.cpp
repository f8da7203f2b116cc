// An output page stays readable while its run writes to it: the text keeps
// its colours on the disabled page, and a reader who scrolled back to an
// earlier line is not pulled to the end by every new one.
#include <QScrollBar>
#include <QTest>

#include "ui/output_pane.h"

class TestOutputPane : public QObject {
    Q_OBJECT

private slots:
    void disabled_page_keeps_its_colours()
    {
        OutputPane pane(QStringLiteral("OutMemoRECH"));
        pane.setEnabled(false);
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base}) {
            QCOMPARE(pane.palette().color(QPalette::Disabled, role),
                     pane.palette().color(QPalette::Active, role));
        }
    }

    void follows_the_end_unless_scrolled_back()
    {
        OutputPane pane(QStringLiteral("OutMemoRECH"));
        pane.resize(300, 120);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.setEnabled(false);
        QScrollBar *bar = pane.verticalScrollBar();
        for (int i = 0; i < 200; ++i)
            pane.appendLine(QStringLiteral("sor %1").arg(i));
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());

        bar->setValue(10);
        for (int i = 0; i < 20; ++i)
            pane.onLine(QStringLiteral("újabb %1").arg(i), otEntireLine);
        QCOMPARE(bar->value(), 10);

        bar->setValue(bar->maximum());
        pane.appendLine(QStringLiteral("utolsó"));
        QCOMPARE(bar->value(), bar->maximum());
    }
};

QTEST_MAIN(TestOutputPane)
#include "tst_output_pane.moc"
