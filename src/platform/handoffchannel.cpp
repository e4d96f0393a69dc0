#include "platform/handoffchannel.h"

#include "platform/instancelock.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

QString handoffSocketName(const QString &service, const QString &topic)
{
    return InstanceLock::runtimeFolder() + u'/' + service + u'.' + topic + QStringLiteral(".sock");
}

QByteArray encodeMacroLine(const QString &macro)
{
    QString out;
    out.reserve(macro.size() + 1);
    for (QChar c : macro) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out.toUtf8() + '\n';
}

QString decodeMacroLine(QByteArrayView line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    const QString in = QString::fromUtf8(line);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'\\' && i + 1 < in.size()) {
            const QChar n = in[++i];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += in[i];
        }
    }
    return out;
}

HandoffServer::HandoffServer(const QString &service, const QString &topic, MacroHandler handler,
                             QObject *parent)
    : QObject(parent)
    , m_name(handoffSocketName(service, topic))
    , m_handler(std::move(handler))
{
}

HandoffServer::~HandoffServer() = default;

bool HandoffServer::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket file left by a killed instance; we hold the instance lock, so
        // nobody else is serving it.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &HandoffServer::acceptConnections);
    return true;
}

void HandoffServer::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                m_pending.append(decodeMacroLine(socket->readLine()));
                socket->write("OK\n");
                socket->flush();
            }
            QMetaObject::invokeMethod(this, &HandoffServer::runPending, Qt::QueuedConnection);
        });
    }
}

void HandoffServer::runPending()
{
    // A macro may open a modal dialog; the next one waits until it is done, so
    // macros run once and in the order they arrived.
    if (m_running)
        return;
    m_running = true;
    while (!m_pending.isEmpty()) {
        const QString macro = m_pending.takeFirst();
        if (m_handler)
            m_handler(macro);
    }
    m_running = false;
}

HandoffClient::HandoffClient(const QString &service, const QString &topic)
    : m_name(handoffSocketName(service, topic))
{
}

bool HandoffClient::send(const QStringList &macros, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    for (const QString &macro : macros) {
        socket.write(encodeMacroLine(macro));
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!socket.canReadLine()) {
            const int left = timeoutMs - int(timer.elapsed());
            if (left <= 0 || !socket.waitForReadyRead(left))
                return false;
        }
        socket.readLine();
    }
    socket.disconnectFromServer();
    return true;
}
