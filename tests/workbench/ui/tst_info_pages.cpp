// The help and about pages: where the manual is looked for, what shows when
// it is missing, and the program's description and version.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QScopeGuard>
#include <QTest>
#include <QTextBrowser>

#include "core/version_text.h"
#include "ui/main_window.h"
#include "ui/scripted_dialogs.h"
#include "ui/window_probe.h"

namespace {
// The manual is looked for as sugo.html in the folder of the running executable.
QString helpBesideProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sugo.html"));
}
}  // namespace

class TestInfoPages : public QObject {
    Q_OBJECT

private slots:
    // Writes a temporary manual beside the test executable and checks that Súgó shows it as a
    // local file with external links enabled. Skips rather than overwrite a manual that is already
    // there.
    void help_loads_sugo_next_to_executable()
    {
        const QString manual = helpBesideProgram();
        if (QFile::exists(manual))
            QSKIP("a sugo.html already stands beside the test program");
        QVERIFY(writeBytes(manual, QByteArray("<html><head><meta charset=\"utf-8\"></head>"
                                              "<body><h1>Próba kézikönyv</h1></body></html>")));
        // Removes the temporary manual on every way out of the test, including a failed QVERIFY or
        // QCOMPARE that returns early.
        auto remove = qScopeGuard([&manual] { QFile::remove(manual); });
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);

        clickButton(&window, "sbSugo");

        QCOMPARE(currentPage(&window), QStringLiteral("tsSugo"));
        auto *browser = named<QTextBrowser>(&window, "webrSugo");
        QCOMPARE(browser->source(), QUrl::fromLocalFile(manual));
        QCOMPARE(browser->toPlainText().trimmed(), QStringLiteral("Próba kézikönyv"));
        QVERIFY(browser->openExternalLinks());

        // The manual is read again on every visit, also after it changed.
        QVERIFY(writeBytes(manual, QByteArray("<html><body><p>Második</p></body></html>")));
        // Leaving for the input page and coming back to Súgó must show the rewritten file, not a
        // cached copy.
        clickButton(&window, "sbAdatbevitel");
        clickButton(&window, "sbSugo");
        QCOMPARE(browser->toPlainText().trimmed(), QStringLiteral("Második"));
    }

    // With no manual anywhere, the browser shows a notice. Its first line is a fixed sentence,
    // then the path beside the executable, then a path ending in share/velora4/sugo.html. No
    // message box is raised.
    void missing_help_shows_notice()
    {
        const QString manual = helpBesideProgram();
        if (QFile::exists(manual))
            QSKIP("a sugo.html stands beside the test program");
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);

        clickButton(&window, "sbSugo");

        auto *browser = named<QTextBrowser>(&window, "webrSugo");
        // A valid source means a manual was found at another place, so the notice cannot be
        // checked here.
        if (browser->source().isValid())
            QSKIP("an installed manual was found");
        QCOMPARE(currentPage(&window), QStringLiteral("tsSugo"));
        const QStringList notice = browser->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(notice.value(0),
                 QStringLiteral("A felhasználói kézikönyv (sugo.html) nem található:"));
        QCOMPARE(notice.value(1), manual);
        QVERIFY2(notice.value(2).endsWith(QStringLiteral("/share/velora4/sugo.html")),
                 qPrintable(notice.value(2)));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // versionText() is checked to be non-empty first, so the label comparison cannot pass on two
    // empty strings.
    void about_shows_version_text()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);

        clickButton(&window, "sbNevjegy");

        QCOMPARE(currentPage(&window), QStringLiteral("tsProgramrol"));
        QVERIFY(!versionText().isEmpty());
        QCOMPARE(named<QLabel>(&window, "lbNevjegyVerzio")->text(), versionText());
    }

    // Each row is one label text that must appear word for word in the about group.
    void about_texts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("description 1")
            << "Pont, felületi és közlekedési zajforrások által létrehozott ";
        QTest::newRow("description 2")
            << "környezeti zajszintek számítása az MSZ 15036:2002 szabvány ";
        QTest::newRow("description 3")
            << "és a 93/2007. (XII. 18.) KvVM rendelet előírásai szerint.";
        QTest::newRow("version") << "Szoftver verziószám:";
        QTest::newRow("credits") << "Felhasznált szoftverek / megoldások:";
        QTest::newRow("gnuplot")
            << "- gnuplot kontúrozó szoftver: gnuplot (http://www.gnuplot.info)";
        QTest::newRow("icons") << "- ikonkészlet: Tango Desktop Project (közkincs)";
        QTest::newRow("Qt") << "- grafikus felület: Qt 6 (LGPL)";
    }

    void about_texts()
    {
        QFETCH(QString, line);
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        auto *group = named<QGroupBox>(named(&window, "NevjegyPanel"), "gbNevjegy");

        QStringList texts;
        // findChildren searches recursively by default, so labels nested inside the group's child
        // widgets are collected too.
        for (const QLabel *label : group->findChildren<QLabel *>())
            texts.append(label->text());

        // On failure, prints every label text found, separated by '|'.
        QVERIFY2(texts.contains(line), qPrintable(texts.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestInfoPages)
#include "tst_info_pages.moc"
