/*
 * A local HTTP test server that listens on a loopback port picked by the system. It answers each
 * request with the status and body registered by put for its exact path, or with 404 and "not
 * found", and appends each request's path and User-Agent value to the public lists. Each
 * connection buffers its bytes until the header ends, then replies once and closes.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

// A tiny HTTP server on 127.0.0.1 for the online checks: serves fixed bodies
// by path and records the user agents it was sent.
class FixtureServer : public QTcpServer
{
public:
    FixtureServer()
    {
        // Port 0 lets the system pick a free port, which address() reads back through
        // serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // The loop drains every queued connection, because one signal can stand for several.
            while (QTcpSocket *s = nextPendingConnection())
                serve(s);
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    void put(const QByteArray &path, const QByteArray &body, int status = 200)
    {
        m_bodies[path] = {status, body};
    }
    QList<QByteArray> agents;
    QList<QByteArray> paths;

private:
    void serve(QTcpSocket *s)
    {
        // Each connection gets its own buffer, which is deleted together with the socket when the
        // peer disconnects.
        auto *request = new QByteArray;
        connect(s, &QTcpSocket::disconnected, s, [s, request] {
            delete request;
            s->deleteLater();
        });
        connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
            request->append(s->readAll());
            // The reply waits for the blank line that ends the header, and any request body is
            // ignored.
            if (!request->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> lines = request->split('\n');
            // For "GET /tagloom/news.tld HTTP/1.1", the second space-separated word is the path,
            // and a query string stays part of it.
            const QByteArray path = lines.value(0).split(' ').value(1);
            paths.append(path);
            for (const QByteArray &l : lines)
                if (l.toLower().startsWith("user-agent:"))
                    agents.append(l.mid(11).trimmed());
            const auto found = m_bodies.constFind(path);
            const int status = found == m_bodies.cend() ? 404 : found->first;
            const QByteArray body = found == m_bodies.cend() ? QByteArray("not found") : found->second;
            s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\n"
                     "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                     + body);
            s->disconnectFromHost();
        });
    }

    QHash<QByteArray, std::pair<int, QByteArray>> m_bodies;
};
