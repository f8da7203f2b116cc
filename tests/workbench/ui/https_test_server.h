// A small https server for the update tests: a certificate and key made for
// the test alone with openssl, trusted by this process only, and a few
// fixed answers by path. It speaks just enough HTTP/1.1 for one GET per
// connection.
#pragma once

#include <QHash>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrl>

// Serves HTTPS on a port the system picks on localhost. start() must succeed before url() or
// port() give a usable address, because listen assigns the port. The object must outlive its
// connections, since each socket's readyRead handler captures `this`.
class HttpsTestServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // Sent as a Location header only when it is non-empty, whatever the status.
        QByteArray location;  // for redirects
    };

    // Looked up by the exact request-target of the request line, query string included. A path
    // with no entry gets a 404 with a fixed body.
    QHash<QString, Answer> answers;  // by path
    // Appended once for each request whose headers have fully arrived, before the answer is
    // chosen, so unknown paths are recorded too.
    QStringList requested;           // paths, in the order asked

    // False (with the reason in `problem`) when no certificate could be made.
    bool start()
    {
        const QString certificatePath = m_folder.filePath(QStringLiteral("cert.pem"));
        const QString keyPath = m_folder.filePath(QStringLiteral("key.pem"));
        // The key and certificate are written into m_folder and go with the server. When no
        // openssl program can be started, waitForFinished returns false and start() fails here
        // too.
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1", "-keyout", keyPath, "-out", certificatePath});
        // Both a run longer than 30 s and a non-zero exit end here, with openssl's stderr kept as
        // the reason.
        if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0) {
            problem = QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath);
        QFile keyFile(keyPath);
        // The PEM file must hold exactly one certificate, and the key file must open.
        if (certificates.size() != 1 || !keyFile.open(QIODevice::ReadOnly)) {
            problem = QStringLiteral("no certificate");
            return false;
        }
        QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
        serving.setLocalCertificate(certificates.first());
        // Read as an EC key to match `-newkey ec` above. Both must change together.
        serving.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        m_server.setSslConfiguration(serving);

        // Trusted as a certificate authority by this test process only.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.addCaCertificates(certificates);
        // Replaces the process-wide default configuration, so every SSL socket created after this
        // trusts the self-signed certificate. Nothing restores the previous default when the
        // server goes.
        QSslConfiguration::setDefaultConfiguration(client);

        // Connected before listen, so no early connection is missed. The loop drains every queued
        // connection for each signal.
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        if (!m_server.listen(QHostAddress::LocalHost, 0)) {
            problem = m_server.errorString();
            return false;
        }
        return true;
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    quint16 port() const { return m_server.serverPort(); }

    QString problem;

private:
    void serve(QTcpSocket *socket)
    {
        // One buffer per connection. The disconnected handler frees it together with the socket.
        auto *request = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
            delete request;
            socket->deleteLater();
        });
        // A request can arrive in several chunks, so nothing is answered until the blank line that
        // ends the headers. Any request body is ignored.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            // From "GET /a HTTP/1.1" the second field "/a" is the path. A line with fewer than two
            // fields gives an empty path, which is recorded and answered like any other.
            const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
            const QString path = line.size() >= 2 ? QString::fromLatin1(line[1]) : QString();
            requested << path;
            const Answer answer = answers.value(path, Answer{404, "nincs ilyen", {}});
            // The client learns where the body ends from Content-Length. The close header and the
            // disconnect after the write allow one request per connection.
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
            if (!answer.location.isEmpty())
                reply += "Location: " + answer.location + "\r\n";
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) +
                     "\r\nConnection: close\r\n\r\n" + answer.body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    QTemporaryDir m_folder;
    QSslServer m_server;
};
