// What an update may fetch and start: signatures made here with libsodium,
// the https-only rule for addresses, and the updater written only once
// verified.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

#include "core/update_verify.h"

namespace {

// Each instance makes a fresh signing key pair, so two Signers give unrelated keys for the
// wrong-key cases. sodium_init must succeed before any other libsodium call, and qFatal ends the
// test run if it does not.
struct Signer {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');

    Signer() {
        if (sodium_init() < 0) qFatal("libsodium cannot start");
        crypto_sign_keypair(bytes(publicKey), bytes(secretKey));
    }

    // Makes a detached signature of the fixed crypto_sign_BYTES length. The length output is
    // passed as nullptr because that size never varies.
    QByteArray sign(const QByteArray &file) const {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(bytes(signature), nullptr, constBytes(file), static_cast<unsigned long long>(file.size()),
                             constBytes(secretKey));
        return signature;
    }

    // Non-const QByteArray::data() detaches, so libsodium writes into this array's own buffer.
    static unsigned char *bytes(QByteArray &data) { return reinterpret_cast<unsigned char *>(data.data()); }
    static const unsigned char *constBytes(const QByteArray &data) {
        return reinterpret_cast<const unsigned char *>(data.constData());
    }
};

// Takes the data by value, so the caller's copy is untouched. XOR with 1 changes exactly one bit
// of the byte at the given index.
QByteArray flipped(QByteArray data, qsizetype at) {
    data[at] = static_cast<char>(data[at] ^ 0x01);
    return data;
}

// A short script head followed by 100000 filler bytes, so flipping at size() / 2 lands inside the
// filler.
const QByteArray updater = QByteArray("#!/bin/sh\necho frissito\n") + QByteArray(100000, '\x90');

}  // namespace

class TestUpdateVerify : public QObject {
    Q_OBJECT

private slots:
    // Each failing row changes exactly one of file, signature or key from the good row. The short
    // and long rows are one byte off the signature size, and 31 is one byte short of the public
    // key. An empty file signed as empty still verifies.
    void verifyDetached_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("publicKey");
        QTest::addColumn<bool>("verified");
        const Signer maker;
        const Signer stranger;
        const QByteArray signature = maker.sign(updater);
        QTest::newRow("good") << updater << signature << maker.publicKey << true;
        QTest::newRow("one flipped byte in the file")
            << flipped(updater, updater.size() / 2) << signature << maker.publicKey << false;
        QTest::newRow("one flipped byte in the signature") << updater << flipped(signature, 10) << maker.publicKey
                                                           << false;
        QTest::newRow("one byte more in the file") << updater + '\0' << signature << maker.publicKey << false;
        QTest::newRow("wrong key") << updater << signature << stranger.publicKey << false;
        QTest::newRow("signed by the wrong key") << updater << stranger.sign(updater) << maker.publicKey << false;
        QTest::newRow("short signature") << updater << signature.first(63) << maker.publicKey << false;
        QTest::newRow("long signature") << updater << signature + '\0' << maker.publicKey << false;
        QTest::newRow("no signature") << updater << QByteArray() << maker.publicKey << false;
        QTest::newRow("empty key") << updater << signature << QByteArray() << false;
        QTest::newRow("short key") << updater << signature << maker.publicKey.first(31) << false;
        QTest::newRow("all-zero key") << updater << signature << QByteArray(32, '\0') << false;
        QTest::newRow("empty file, signed") << QByteArray() << maker.sign(QByteArray()) << maker.publicKey << true;
    }

    // The global qualifier is needed because this slot has the same name as the free function
    // under test.
    void verifyDetached() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, publicKey);
        QFETCH(bool, verified);
        QCOMPARE(::verifyDetached(file, signature, publicKey), verified);
    }

    // Only https with a non-empty host passes, and the scheme is matched regardless of case. The
    // second check ties configuredUpdateUrl to the same rule: with no build default, an allowed
    // address comes back and any other gives an empty QUrl.
    void allowedUrls_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://velora.example.hu/frissitesek.html" << true;
        QTest::newRow("https with a port and a query") << "https://velora.example.hu:8443/letoltes?v=4.27" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://velora.example.hu/frissito" << true;
        QTest::newRow("http") << "http://velora.example.hu/frissitesek.html" << false;
        QTest::newRow("file") << "file:///tmp/frissito" << false;
        QTest::newRow("ftp") << "ftp://velora.example.hu/frissito" << false;
        QTest::newRow("empty host") << "https:///frissito" << false;
        QTest::newRow("no scheme") << "velora.example.hu/frissito" << false;
        QTest::newRow("empty") << "" << false;
    }

    void allowedUrls() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(isAllowedUpdateUrl(QUrl(url)), allowed);
        QCOMPARE(configuredUpdateUrl(url, QString()).isEmpty(), !allowed);
    }

    // The environment wins over the build's default; a bad address set
    // there gives none rather than quietly falling back.
    void configuredUrls_data() {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("buildDefault");
        QTest::addColumn<QString>("url");
        // An empty expected address stands for an empty QUrl. The test slot maps it to QUrl()
        // explicitly.
        QTest::newRow("neither") << "" << "" << "";
        QTest::newRow("build default") << "" << "https://a.example/lista" << "https://a.example/lista";
        QTest::newRow("environment first") << "https://b.example/lista" << "https://a.example/lista"
                                           << "https://b.example/lista";
        QTest::newRow("http in the environment") << "http://b.example/lista" << "https://a.example/lista" << "";
        QTest::newRow("http as the default") << "" << "http://a.example/lista" << "";
    }

    void configuredUrls() {
        QFETCH(QString, environment);
        QFETCH(QString, buildDefault);
        QFETCH(QString, url);
        QCOMPARE(configuredUpdateUrl(environment, buildDefault), url.isEmpty() ? QUrl() : QUrl(url));
    }

    // Both addresses are read from the environment at each call: after the variable is changed,
    // updaterUrl returns the new value. Each variable is checked on its own, so an http updater
    // address gives nothing even though the list address is accepted.
    void urlsFromTheEnvironment() {
        qputenv("VELORA_UPDATE_LIST_URL", "https://velora.example.hu/frissitesek.html");
        qputenv("VELORA_UPDATER_URL", "http://velora.example.hu/frissito");
        QCOMPARE(updateListUrl(), QUrl(QStringLiteral("https://velora.example.hu/frissitesek.html")));
        QCOMPARE(updaterUrl(), QUrl());
        qputenv("VELORA_UPDATER_URL", "https://velora.example.hu/frissito");
        QCOMPARE(updaterUrl(), QUrl(QStringLiteral("https://velora.example.hu/frissito")));
        // Both variables are removed so later tests see the unset environment.
        qunsetenv("VELORA_UPDATE_LIST_URL");
        qunsetenv("VELORA_UPDATER_URL");
    }

    // ".sig" is appended to the path only, so the query still follows it.
    void signatureLiesBesideTheFile() {
        QCOMPARE(signatureUrl(QUrl(QStringLiteral("https://velora.example.hu/le/frissito?v=4.27"))),
                 QUrl(QStringLiteral("https://velora.example.hu/le/frissito.sig?v=4.27")));
    }

    // The key is 32 distinct bytes. It is accepted as hex in either case with surrounding
    // whitespace trimmed, or as base64. Anything that does not decode to exactly 32 bytes gives an
    // empty key, including input one hex digit short.
    void parsePublicKey_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("key");
        QByteArray key(32, '\0');
        for (int i = 0; i < 32; ++i) key[i] = static_cast<char>(0xE0 + i);
        QTest::newRow("hex") << QString::fromLatin1(key.toHex()) << key;
        QTest::newRow("hex in capitals, blanks around") << QStringLiteral("  ") + QString::fromLatin1(key.toHex().toUpper()) + u'\n'
                                                        << key;
        QTest::newRow("base64") << QString::fromLatin1(key.toBase64()) << key;
        QTest::newRow("empty: no key") << "" << QByteArray();
        QTest::newRow("hex one digit short") << QString::fromLatin1(key.toHex()).chopped(1) << QByteArray();
        QTest::newRow("hex of 31 bytes") << QString::fromLatin1(key.first(31).toHex()) << QByteArray();
        QTest::newRow("base64 of 31 bytes") << QString::fromLatin1(key.first(31).toBase64()) << QByteArray();
        QTest::newRow("not base64") << "ez nem kulcs, ez csak egy szöveg!!" << QByteArray();
    }

    void parsePublicKey() {
        QFETCH(QString, text);
        QFETCH(QByteArray, key);
        QCOMPARE(::parsePublicKey(text), key);
    }

    // Success returns an empty string, and the file holds exactly the verified bytes. The User
    // flags describe the current user and are masked out. What remains must be exactly the owner's
    // read, write and execute bits, with no group or other access.
    void verifiedUpdaterIsWrittenForItsOwnerOnly() {
        const Signer maker;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("frissito"));
        QCOMPARE(saveVerifiedUpdater(updater, maker.sign(updater), maker.publicKey, path), QString());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), updater);
        QCOMPARE(written.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Each row has one defect: altered content, a foreign signature, an empty key or an empty
    // signature. All of them must give the same message.
    void unverifiedUpdaterIsNeverWritten_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("publicKey");
        const Signer maker;
        const Signer stranger;
        QTest::newRow("changed on the way") << flipped(updater, 3) << maker.sign(updater) << maker.publicKey;
        QTest::newRow("someone else's updater") << updater << stranger.sign(updater) << maker.publicKey;
        QTest::newRow("no key in the build") << updater << maker.sign(updater) << QByteArray();
        QTest::newRow("no signature") << updater << QByteArray() << maker.publicKey;
    }

    // The file must not exist afterwards, so verification has to finish before anything is created
    // at the path.
    void unverifiedUpdaterIsNeverWritten() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, publicKey);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("frissito"));
        QCOMPARE(saveVerifiedUpdater(file, signature, publicKey, path),
                 QStringLiteral("A letöltött frissítő aláírása nem érvényes, ezért nem indítható el."));
        QVERIFY(!QFile::exists(path));
    }

    // A file or a link already at the path is never written through.
    void existingPathIsNotOverwritten() {
        const Signer maker;
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("masik"));
        QFile planted(target);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("eredeti");
        planted.close();
        const QString path = folder.filePath(QStringLiteral("frissito"));
        // The path is made a symbolic link to another file. Saving must fail with a message naming
        // the path and leave the link's target content unchanged.
        QVERIFY(QFile::link(target, path));
        const QString error = saveVerifiedUpdater(updater, maker.sign(updater), maker.publicKey, path);
        // QVERIFY2 prints the actual error text if the prefix does not match.
        QVERIFY2(error.startsWith(QStringLiteral("A frissítő nem menthető (") + path + u')'), qPrintable(error));
        QVERIFY(planted.open(QIODevice::ReadOnly));
        QCOMPARE(planted.readAll(), QByteArray("eredeti"));
    }
};

QTEST_GUILESS_MAIN(TestUpdateVerify)
#include "tst_update_verify.moc"
