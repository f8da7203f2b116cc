// The run indicator's block bounces between the ends of its strip.
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include "core/feedback_animator.h"

class TestFeedbackAnimator : public QObject {
    Q_OBJECT

private slots:
    void bouncesBetweenTheStripEnds_data() {
        QTest::addColumn<int>("stripWidth");
        QTest::addColumn<int>("blockWidth");
        QTest::newRow("even room") << 100 << 40;
        QTest::newRow("odd room") << 101 << 40;
        QTest::newRow("wide strip") << 1200 << 40;
    }

    void bouncesBetweenTheStripEnds() {
        QFETCH(int, stripWidth);
        QFETCH(int, blockWidth);
        const int farEnd = stripWidth - blockWidth;
        FeedbackAnimator animator;
        QList<int> drawn;
        for (int i = 0; i < 4 * farEnd; ++i) drawn.append(animator.tick(stripWidth, blockWidth));

        QCOMPARE(drawn.mid(0, 3), (QList<int>{0, 2, 4}));
        // The block never leaves the strip, reaches both ends and moves two
        // pixels on every tick.
        QCOMPARE(*std::min_element(drawn.begin(), drawn.end()), 0);
        const int highest = *std::max_element(drawn.begin(), drawn.end());
        QVERIFY2(highest <= farEnd + 1 && highest >= farEnd - 1, qPrintable(QString::number(highest)));
        for (qsizetype i = 1; i < drawn.size(); ++i) QCOMPARE(std::abs(drawn[i] - drawn[i - 1]), 2);
        // It came back to the start at least once.
        QVERIFY(drawn.mid(1).contains(0));
    }

    void resetStartsAgainFromTheLeft() {
        FeedbackAnimator animator;
        for (int i = 0; i < 40; ++i) animator.tick(60, 40);
        animator.reset();
        QCOMPARE(animator.pos, 0);
        QCOMPARE(animator.step, 2);
        QCOMPARE(animator.tick(60, 40), 0);
        QCOMPARE(animator.tick(60, 40), 2);
    }

    // A strip narrower than the block (a window squeezed small) must not send
    // the block off for ever.
    void staysPutInATooNarrowStrip() {
        FeedbackAnimator animator;
        for (int i = 0; i < 100; ++i) {
            const int at = animator.tick(20, 40);
            QVERIFY2(at >= 0 && at <= 2, qPrintable(QString::number(at)));
        }
    }
};

QTEST_GUILESS_MAIN(TestFeedbackAnimator)
#include "tst_feedback_animator.moc"
