/*
 * Wraps one GET request so the caller receives a single finished signal with either the body or an
 * error text. The address is checked with isAllowedUpdateUrl before the request and again on the
 * final address after redirects. The size limit is enforced during the download from the progress
 * reports and again on the whole body. m_reply is cleared when the reply ends, which tells abort
 * and the destructor whether a request is still running. m_done lets finish emit only once.
 */
#include "ui/https_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "core/update_verify.h"

namespace {

// A stalled server ends the download instead of leaving the button waiting.
constexpr int stallTimeout_ms = 30'000;

QNetworkRequest updateRequest(const QUrl &url)
{
    // The cache is bypassed and cookies are left to manual handling, so every fetch goes to the
    // network and no cookies are sent or stored automatically. The transfer timeout aborts once no
    // data has moved for 30 000 ms.
    QNetworkRequest request(url);
    // Redirects are followed only when they stay as safe (https to https);
    // the final address is checked again when the reply ends.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(stallTimeout_ms);
    return request;
}

}  // namespace

HttpsFetch::HttpsFetch(QNetworkAccessManager &network, const QUrl &url, qint64 maxBytes,
                       QObject *parent)
    : QObject(parent), m_maxBytes(maxBytes)
{
    // A refused address sends no request at all.
    if (!isAllowedUpdateUrl(url)) {
        // Reported from the event loop, as a real download would be.
        QTimer::singleShot(0, this, [this] {
            finish({}, QStringLiteral("csak https cím használható"));
        });
        return;
    }
    m_reply = network.get(updateRequest(url));
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // For example, with a limit of 1 000 000 the first progress report of 1 000 001 aborts the
        // reply. Setting m_tooLarge first lets replyFinished report the size instead of the
        // cancellation error.
        if (received > m_maxBytes && !m_tooLarge) {
            m_tooLarge = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &HttpsFetch::replyFinished);
}

HttpsFetch::~HttpsFetch()
{
    if (m_reply) {
        // Disconnecting first keeps the aborted reply's finished signal from reaching this object
        // after it is destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpsFetch::abort()
{
    // Aborting a running reply makes it finish with an error, which replyFinished then reports.
    // Without a reply the cancellation is reported directly, and m_done drops it if a result was
    // already sent.
    if (m_reply)
        m_reply->abort();
    else
        finish({}, QStringLiteral("megszakítva"));
}

void HttpsFetch::replyFinished()
{
    QNetworkReply *reply = m_reply;
    // Clearing the pointer before anything else means a later abort or destructor leaves alone the
    // reply that is now scheduled for deletion.
    m_reply = nullptr;
    reply->deleteLater();
    // This is checked before the error code because the size abort itself leaves an error on the
    // reply.
    if (m_tooLarge) {
        finish({}, QStringLiteral("a letöltött fájl túl nagy"));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finish({}, reply->errorString());
        return;
    }
    // After redirects, reply->url() is the address that actually served the body.
    if (!isAllowedUpdateUrl(reply->url())) {
        finish({}, QStringLiteral("az átirányítás nem https címre vezetett"));
        return;
    }
    const QByteArray body = reply->readAll();
    // This catches a body over the limit that no progress report showed.
    if (body.size() > m_maxBytes) {
        finish({}, QStringLiteral("a letöltött fájl túl nagy"));
        return;
    }
    finish(body, {});
}

void HttpsFetch::finish(const QByteArray &body, const QString &error)
{
    if (m_done)
        return;
    m_done = true;
    emit finished(body, error);
}
