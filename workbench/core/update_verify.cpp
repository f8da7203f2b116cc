/*
 * Gates updates. Update addresses come from an environment variable or a build macro and are kept
 * only when strict parsing gives an https URL with a host; the signing key comes from a build
 * macro as hex or base64. saveVerifiedUpdater checks a detached Ed25519 signature with libsodium
 * before any byte reaches disk. It then creates the file anew, executable by its owner only, and
 * removes it if the write fails. updatesOffered requires both a parsable key and an updater
 * address.
 */
#include "core/update_verify.h"

#include <algorithm>

#include <QFile>

#include <sodium.h>

#ifndef WORKBENCH_UPDATE_LIST_URL
#define WORKBENCH_UPDATE_LIST_URL ""
#endif
#ifndef WORKBENCH_UPDATER_URL
#define WORKBENCH_UPDATER_URL ""
#endif
#ifndef WORKBENCH_UPDATE_PUBKEY
#define WORKBENCH_UPDATE_PUBKEY ""
#endif

namespace {

bool sodiumReady() {
    // Once before any other call; later calls would only report "already done".
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char *bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char *>(view.data());
}

}  // namespace

bool verifyDetached(QByteArrayView file, QByteArrayView signature, QByteArrayView publicKey) {
    // Sizes are checked first, so libsodium never reads a short signature or key buffer. A 63-byte
    // signature, for example, is refused without initialising the library.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
    // Verification needs the library initialised; if initialisation failed, nothing verifies.
    if (!sodiumReady()) return false;
    return crypto_sign_verify_detached(bytesOf(signature), bytesOf(file),
                                       static_cast<unsigned long long>(file.size()), bytesOf(publicKey)) == 0;
}

bool isAllowedUpdateUrl(const QUrl &url) {
    // The host test rejects a URL that parses as https yet names no server.
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

QUrl configuredUpdateUrl(const QString &fromEnvironment, const QString &buildDefault) {
    // A non-empty environment value is used even when it is not allowed; it is not replaced by the
    // build default, so a bad override yields an empty address.
    const QString text = fromEnvironment.isEmpty() ? buildDefault : fromEnvironment;
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return isAllowedUpdateUrl(url) ? url : QUrl();
}

QUrl updateListUrl() {
    return configuredUpdateUrl(qEnvironmentVariable("VELORA_UPDATE_LIST_URL"),
                               QStringLiteral(WORKBENCH_UPDATE_LIST_URL));
}

QUrl updaterUrl() {
    return configuredUpdateUrl(qEnvironmentVariable("VELORA_UPDATER_URL"), QStringLiteral(WORKBENCH_UPDATER_URL));
}

QUrl signatureUrl(const QUrl &url) {
    QUrl signature = url;
    // Only the path changes, and any query is kept: the path /u/setup.exe becomes
    // /u/setup.exe.sig.
    signature.setPath(url.path() + QStringLiteral(".sig"));
    return signature;
}

QByteArray parsePublicKey(const QString &text) {
    const QByteArray latin = text.trimmed().toLatin1();
    constexpr qsizetype keySize = crypto_sign_PUBLICKEYBYTES;
    static_assert(keySize == 32);
    // Exactly 64 hex digits is read as hex. Any other text, including 64 characters that are not
    // all hex, is tried as base64, and the result must still be 32 bytes.
    if (latin.size() == 2 * keySize) {
        const bool hex = std::all_of(latin.begin(), latin.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
        if (hex) return QByteArray::fromHex(latin);
    }
    // The abort flag makes a stray character fail the decoding rather than be skipped.
    const auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == keySize) return decoded.decoded;
    return {};
}

QByteArray updatePublicKey() { return parsePublicKey(QStringLiteral(WORKBENCH_UPDATE_PUBKEY)); }

bool updatesOffered() { return !updatePublicKey().isEmpty() && !updaterUrl().isEmpty(); }

QString saveVerifiedUpdater(QByteArrayView file, QByteArrayView signature, QByteArrayView publicKey,
                            const QString &path) {
    if (!verifyDetached(file, signature, publicKey)) {
        return QStringLiteral("A letöltött frissítő aláírása nem érvényes, ezért nem indítható el.");
    }
    QFile out(path);
    // NewOnly: a file or link planted at the path is never written through.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        return QStringLiteral("A frissítő nem menthető (%1): %2").arg(path, out.errorString());
    }
    // A short write or failed flush removes the partial file, so no incomplete updater stays at
    // the path. The error text is taken before close, which could replace it.
    if (out.write(file.data(), file.size()) != file.size() || !out.flush()) {
        const QString reason = out.errorString();
        out.close();
        out.remove();
        return QStringLiteral("A frissítő nem menthető (%1): %2").arg(path, reason);
    }
    out.close();
    // An empty result means the verified file now stands at the path.
    return {};
}
