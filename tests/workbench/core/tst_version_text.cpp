// The version text the program shows.
#include <QRegularExpression>
#include <QTest>

#include "core/version_text.h"
#include "workbench_version.h"

class TestVersionText : public QObject {
    Q_OBJECT

private slots:
    // The release is padded to at least two digits, while major, minor and build stay plain: 4,
    // 26, 9, 73 gives v4.26.09 build 73.
    void formatVersion_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("expected");
        QTest::newRow("release padded to two digits") << 4 << 26 << 9 << 73 << "v4.26.09 build 73";
        QTest::newRow("three-digit release kept") << 1 << 2 << 123 << 0 << "v1.2.123 build 0";
        QTest::newRow("release zero") << 4 << 26 << 0 << 1 << "v4.26.00 build 1";
        QTest::newRow("two-digit release") << 4 << 26 << 10 << 1 << "v4.26.10 build 1";
        QTest::newRow("minor not padded") << 5 << 1 << 2 << 3 << "v5.1.02 build 3";
    }

    void formatVersion() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(int, build);
        QFETCH(QString, expected);
        QCOMPARE(::formatVersion(major, minor, release, build), expected);
    }

    // With the known flag false the numbers are ignored and the text is empty; for all-zero
    // numbers, either a null or an empty string passes.
    void emptyWhenTheVersionIsNotKnown() {
        QCOMPARE(versionText(false, 4, 26, 9, 73), QString());
        QVERIFY(versionText(false, 0, 0, 0, 0).isNull() || versionText(false, 0, 0, 0, 0).isEmpty());
        QCOMPARE(versionText(true, 4, 26, 9, 73), QStringLiteral("v4.26.09 build 73"));
    }

    // When the build knows its version, the text must equal formatVersion of the header's numbers
    // and match the shown pattern; otherwise it is empty.
    void thisBuildsVersion() {
#if WORKBENCH_VERSION_KNOWN
        QCOMPARE(versionText(), ::formatVersion(WORKBENCH_VERSION_MAJOR, WORKBENCH_VERSION_MINOR,
                                                WORKBENCH_VERSION_RELEASE, WORKBENCH_VERSION_BUILD));
        // Declared static so the pattern is compiled only once.
        static const QRegularExpression shape(QStringLiteral("^v\\d+\\.\\d+\\.\\d{2,} build \\d+$"));
        QVERIFY2(shape.match(versionText()).hasMatch(), qPrintable(versionText()));
#else
        QCOMPARE(versionText(), QString());
#endif
    }
};

QTEST_GUILESS_MAIN(TestVersionText)
#include "tst_version_text.moc"
