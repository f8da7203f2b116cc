// What an update may fetch and start. Addresses are https only, and a
// downloaded updater is written to disk only after its Ed25519 signature
// verifies against the maker's public key built into the program, so no
// unverified byte is ever started.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

// True when `signature` (64 bytes) is the detached Ed25519 signature of
// `file` by the holder of `publicKey` (32 bytes). Any other size is false.
bool verifyDetached(QByteArrayView file, QByteArrayView signature, QByteArrayView publicKey);

// https with a host; nothing else is fetched.
bool isAllowedUpdateUrl(const QUrl &url);

// The address set in the environment variable (when not empty), else the
// build's default; empty when that is empty or not allowed.
QUrl configuredUpdateUrl(const QString &fromEnvironment, const QString &buildDefault);

// VELORA_UPDATE_LIST_URL, else the build's WORKBENCH_UPDATE_LIST_URL.
QUrl updateListUrl();
// VELORA_UPDATER_URL, else the build's WORKBENCH_UPDATER_URL.
QUrl updaterUrl();
// Where the detached signature of the file at `url` lies: its path + ".sig".
QUrl signatureUrl(const QUrl &url);

// The 32-byte key from its text: 64 hexadecimal digits or base64. Anything
// else gives an empty key.
QByteArray parsePublicKey(const QString &text);
// The build's WORKBENCH_UPDATE_PUBKEY; empty when the build has none, and
// then no update is offered.
QByteArray updatePublicKey();
// An update can be offered: the build has a key and an updater address.
bool updatesOffered();

// Verifies `file` and only then writes it as a new file at `path`,
// executable by its owner alone. Returns the Hungarian text of what went
// wrong, or empty when the verified file stands at `path`. A path that
// already exists is refused rather than overwritten.
QString saveVerifiedUpdater(QByteArrayView file, QByteArrayView signature, QByteArrayView publicKey,
                            const QString &path);
