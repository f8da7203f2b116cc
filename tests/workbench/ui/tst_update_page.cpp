// The update page against a real https server on this machine: the version
// list, the badge, and an updater that starts only when its signature
// verifies against the key the program trusts.
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <sodium.h>

#include "https_test_server.h"
#include "scripted_dialogs.h"
#include "ui/main_window.h"
#include "ui/nav_button.h"
#include "ui/update_page.h"
#include "window_probe.h"

namespace {

// Tests the update page against a local HTTPS test server whose answers init() rewrites before
// each test. The server serves a version list, an updater shell script that writes its arguments
// to a marker file, and that script's detached signature, made with a key pair generated for the
// test. The page is configured with the two addresses, the public key, the running version and the
// value VELORA4, and then reloads the list. A click on sbFrissit asks a yes/no question, downloads
// the updater and its signature, and ends in either updaterStarted or updateFailed. TMPDIR points
// at a temporary folder, so the test can check that nothing unverified stays on disk.
const QString running = QStringLiteral("v4.26.09 build 1");

QByteArray versionList()
{
    // WORKBENCH_TEST_DATA is a path fixed at build time; fileBytes reads the whole fixture.
    return fileBytes(QStringLiteral(WORKBENCH_TEST_DATA "/versions/frissitesek.html"));
}

// Each instance makes a fresh libsodium Ed25519 key pair, so a second instance signs with a key
// the page does not trust.
struct SigningKey {
    // Both buffers are sized to libsodium's constants before crypto_sign_keypair fills them.
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};

    SigningKey()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }

    QByteArray sign(const QByteArray &file) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // A detached signature is always crypto_sign_BYTES long, so its length output is passed as
        // nullptr.
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(file.constData()),
                             quint64(file.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

// An updater that only writes down how it was started.
QByteArray updaterWritingTo(const QString &marker)
{
    // The "# frissito 1" comment line lets the tampered case change one signed byte without
    // changing the length; printf writes each argument on a line of its own into the marker file.
    return "#!/bin/sh\n# frissito 1\nprintf '%s\\n' \"$@\" > '" + marker.toUtf8() + "'\n";
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

}  // namespace

class TestUpdatePage : public QObject {
    Q_OBJECT

    HttpsTestServer server;
    SigningKey key;
    QTemporaryDir temp;  // TMPDIR of this test: where updaters are saved
    // The marker lives outside TMPDIR, because TMPDIR must be left empty after a refused update.
    QTemporaryDir markers;
    QString marker;

    UpdateSettings settings() const
    {
        // The fields are, in order, the list address, the updater address, the trusted public key,
        // the running version and VELORA4; the signature is fetched from the updater address plus
        // ".sig".
        return {server.url(QStringLiteral("/lista.html")), server.url(QStringLiteral("/frissito")),
                key.publicKey, running, QStringLiteral("VELORA4")};
    }

    // Waits for the list, as the page does after start-up or a click.
    static bool reload(UpdatePage &page)
    {
        // The spy is made before reloadList, so an emission during the call is caught as well;
        // only when none came does the helper wait, for up to 20 seconds.
        QSignalSpy reloaded(&page, &UpdatePage::listReloaded);
        page.reloadList();
        return !reloaded.isEmpty() || reloaded.wait(20'000);
    }

private slots:
    void initTestCase()
    {
        // sodium_init gives a negative value only on failure; 0 and 1 both mean it is ready.
        if (sodium_init() < 0)
            QFAIL("libsodium cannot start");
        QVERIFY2(server.start(), qPrintable(server.problem));
        // TMPDIR is set before any page exists, so every downloaded updater lands in temp.
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        marker = markers.filePath(QStringLiteral("elindult.txt"));
    }

    void init()
    {
        // init runs before each test function and each data row, so every case starts with no
        // marker, an empty temp folder and the three good answers.
        QFile::remove(marker);
        QDir saved(temp.path());
        // removeRecursively deletes the folder itself, so mkpath has to create it again.
        QVERIFY(saved.removeRecursively() && saved.mkpath(QStringLiteral(".")));
        const QByteArray updater = updaterWritingTo(marker);
        server.answers = {{"/lista.html", {200, versionList(), {}}},
                          {"/frissito", {200, updater, {}}},
                          {"/frissito.sig", {200, key.sign(updater), {}}}};
        // Clearing the log lets each test compare only the requests it caused.
        server.requested.clear();
    }

    void listOffersNewerVersions_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QStringList>("offered");
        // One row equals the running version and 4.9.99 is older, because 9 is less than 26 when
        // the parts are compared as numbers.
        const QByteArray only = "<table><tbody>\n<tr>\n<td>4.26.09 build 1</td>\n<td>x</td>\n</tr>\n"
                                "<tr>\n<td>4.9.99</td>\n<td>y</td>\n</tr>\n</tbody></table>";
        // "v4.100.00 build 1" counts as newer than 4.26 only if the parts are compared as numbers,
        // since as text "1" sorts before "2"; the two offers come newest first.
        QTest::newRow("newer by numbers, equal and older left out")
            << versionList() << true << QStringList{"v4.100.00 build 1", "v4.26.10 build 3"};
        QTest::newRow("only older or equal") << only << true << QStringList{};
        QTest::newRow("no table body") << QByteArray("<p>4.100</p>") << true << QStringList{};
        // With the public key cleared, nothing is offered even though the list holds newer
        // versions.
        QTest::newRow("no key built in: nothing offered") << versionList() << false << QStringList{};
    }

    void listOffersNewerVersions()
    {
        QFETCH(QByteArray, list);
        QFETCH(bool, withKey);
        QFETCH(QStringList, offered);
        server.answers[QStringLiteral("/lista.html")].body = list;
        ScriptedDialogs dialogs;
        UpdatePage page(dialogs);
        UpdateSettings chosen = settings();
        if (!withKey)
            chosen.publicKey.clear();
        page.configure(chosen);
        QVERIFY(reload(page));

        auto *versions = named<QComboBox>(&page, "cbFrissitesek");
        QCOMPARE(items(versions), offered);
        QCOMPARE(versions->isEnabled(), !offered.isEmpty());
        QCOMPARE(named(&page, "sbFrissit")->isEnabled(), !offered.isEmpty());
        // The badge shows 1 whenever anything is offered, even with two versions on offer.
        QCOMPARE(page.badgeCount(), offered.isEmpty() ? 0 : 1);
        // Loading the list downloads nothing else.
        QCOMPARE(server.requested, QStringList{"/lista.html"});
        QVERIFY(dialogs.shown.isEmpty());
    }

    void listAddressesOtherThanHttpsAreNotFetched_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::newRow("none") << QUrl();
        // Plain http to the same server's port must be refused before any request, so requested
        // stays empty.
        QTest::newRow("http") << QUrl(QStringLiteral("http://127.0.0.1:%1/lista.html").arg(server.port()));
        QTest::newRow("file") << QUrl::fromLocalFile(QStringLiteral(WORKBENCH_TEST_DATA "/versions/frissitesek.html"));
    }

    void listAddressesOtherThanHttpsAreNotFetched()
    {
        QFETCH(QUrl, address);
        ScriptedDialogs dialogs;
        UpdatePage page(dialogs);
        UpdateSettings chosen = settings();
        chosen.listUrl = address;
        page.configure(chosen);
        QVERIFY(reload(page));
        QCOMPARE(page.badgeCount(), 0);
        QVERIFY(server.requested.isEmpty());
        // The engineer is told that no update can be asked for, in words,
        // without the name of a setting meant for whoever installs it.
        const auto *list = page.findChild<QTextBrowser *>(QStringLiteral("webrFrissites"));
        QVERIFY(list);
        QVERIFY(!list->toPlainText().isEmpty());
        // The text shown must not contain the VELORA_ prefix.
        QVERIFY(!list->toPlainText().contains(QStringLiteral("VELORA_")));
    }

    void updaterStartsOnlyWhenVerified_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        const QString invalid = QStringLiteral("A letöltött frissítő aláírása nem érvényes, ezért nem indítható el.");
        QTest::newRow("good") << QString() << QString();
        QTest::newRow("one flipped byte") << "tampered" << invalid;
        QTest::newRow("signed with another key") << "other key" << invalid;
        QTest::newRow("short signature") << "short" << invalid;
        QTest::newRow("no signature") << "no signature" << "A frissítő program aláírása nem tölthető le";
        QTest::newRow("redirect to http") << "redirect" << "A frissítő program nem tölthető le";
    }

    void updaterStartsOnlyWhenVerified()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        HttpsTestServer::Answer &updater = server.answers[QStringLiteral("/frissito")];
        HttpsTestServer::Answer &signature = server.answers[QStringLiteral("/frissito.sig")];
        if (fault == u"tampered")
            updater.body.replace("frissito 1", "frissito 2");
        else if (fault == u"other key")
            signature.body = SigningKey().sign(updater.body);
        else if (fault == u"short")
            signature.body.chop(1);
        else if (fault == u"no signature")
            server.answers.remove(QStringLiteral("/frissito.sig"));
        else if (fault == u"redirect")
            updater = {302, {}, QStringLiteral("http://127.0.0.1:%1/frissito").arg(server.port()).toLatin1()};

        ScriptedDialogs dialogs;
        // The one queued yes answers "Indulhat a frissítés?".
        dialogs.yesNoAnswers << true;
        UpdatePage page(dialogs);
        page.configure(settings());
        QVERIFY(reload(page));
        QSignalSpy started(&page, &UpdatePage::updaterStarted);
        QSignalSpy failed(&page, &UpdatePage::updateFailed);
        auto *button = named<QPushButton>(&page, "sbFrissit");
        button->click();
        QCOMPARE(button->text(), QStringLiteral("Frissítés folyamatban..."));
        QVERIFY(!button->isEnabled());
        // Exactly one of the two signals must come, within 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(started.count() + failed.count() == 1, 20'000);

        if (error.isEmpty()) {
            QCOMPARE(started.count(), 1);
            QTRY_VERIFY(QFile::exists(marker));
            // The script writes one argument per line: the current working directory, VELORA4, and
            // the first version offered, "v4.100.00 build 1".
            QTRY_COMPARE(fileBytes(marker), QDir::currentPath().toUtf8() + "\nVELORA4\nv4.100.00 build 1\n");
            QCOMPARE(dialogs.kinds(), QStringList{"askYesNo"});
            QCOMPARE(dialogs.lastText(QStringLiteral("askYesNo")), QStringLiteral("Indulhat a frissítés?"));
            return;
        }
        QVERIFY(dialogs.lastText(QStringLiteral("error")).startsWith(error));
        QCOMPARE(button->text(), QStringLiteral("Frissítés"));
        QVERIFY(button->isEnabled());
        // Nothing unverified was started, nor left on disk.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marker));
        // An empty TMPDIR shows that the downloaded files were deleted after the refusal.
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }

    void answerNoChangesNothing()
    {
        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers << false;
        UpdatePage page(dialogs);
        page.configure(settings());
        QVERIFY(reload(page));
        clickButton(&page, "sbFrissit");
        QTest::qWait(100);
        // After a no, only the earlier list request is logged; nothing is downloaded.
        QCOMPARE(server.requested, QStringList{"/lista.html"});
        QCOMPARE(named<QPushButton>(&page, "sbFrissit")->text(), QStringLiteral("Frissítés"));
        QVERIFY(named(&page, "sbFrissit")->isEnabled());
        QCOMPARE(dialogs.kinds(), QStringList{"askYesNo"});
    }

    void modifiedProjectIsSettledBeforeAnyDownload()
    {
        ScriptedDialogs dialogs;
        MainWindow window(&dialogs);
        inputEditor(&window)->setPlainText(QStringLiteral("ZKRV 1\n"));
        // setPlainText marks the project as changed, which makes the update ask about saving
        // first.
        QVERIFY(window.project().sc_changed);
        auto *page = window.findChild<UpdatePage *>();
        page->configure(settings());
        QVERIFY(reload(*page));
        // The nav button's badge mirrors the page's count.
        QCOMPARE(named<NavButton>(&window, "sbFrissites")->badgeCount(), 1);

        // Yes to the update, yes to saving first, then the save is cancelled.
        dialogs.yesNoAnswers << true << true;
        clickButton(&window, "sbFrissit");
        QTest::qWait(100);
        // The questions come in this order: the update, then saving, then the save-file dialog,
        // which is cancelled; after that nothing is downloaded and the project is still changed.
        QCOMPARE(dialogs.kinds(), (QStringList{"askYesNo", "askYesNo", "chooseSaveFile"}));
        QCOMPARE(server.requested, QStringList{"/lista.html"});
        QCOMPARE(named<QPushButton>(&window, "sbFrissit")->text(), QStringLiteral("Frissítés"));
        QVERIFY(window.project().sc_changed);
    }
};

QTEST_MAIN(TestUpdatePage)
#include "tst_update_page.moc"
