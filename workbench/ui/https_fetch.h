// One download over https, as the update page needs it: always from the
// network (no cache, no cookies), never larger than the caller allows, and
// refused when a redirect or a TLS fault would leave a verified https
// connection.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class HttpsFetch : public QObject {
    Q_OBJECT

public:
    // Starts at once; `finished` comes exactly once, also after abort().
    HttpsFetch(QNetworkAccessManager &network, const QUrl &url, qint64 maxBytes,
               QObject *parent = nullptr);
    ~HttpsFetch() override;

    // Stops the download; `finished` then reports it as cancelled.
    void abort();

signals:
    // `error` is empty when `body` holds the whole resource.
    void finished(const QByteArray &body, const QString &error);

private:
    void replyFinished();
    void finish(const QByteArray &body, const QString &error);

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    bool m_tooLarge = false;
    bool m_done = false;
};
