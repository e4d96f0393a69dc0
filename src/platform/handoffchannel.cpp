/*
 * Passes command strings ("macros") from a second program start to the running instance over a
 * local socket, named after the runtime folder, the service and the topic. The client writes each
 * macro as one escaped UTF-8 line and waits for one reply line per macro. The server decodes each
 * line into a pending queue, acknowledges it with "OK", and runs the queue through the handler
 * later from the event loop. Macros that arrive before a handler is set stay queued until
 * setHandler supplies one.
 */
#include "platform/handoffchannel.h"

#include "platform/instancelock.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

QString handoffSocketName(const QString &service, const QString &topic)
{
    return InstanceLock::runtimeFolder() + u'/' + service + u'.' + topic + QStringLiteral(".sock");
}

// Escaping backslash, LF and CR keeps each macro on a single line. For example, "a", LF, "b"
// becomes a, backslash, n, b followed by the terminating newline, and a literal backslash-n in a
// macro is sent as three characters so it survives the round trip.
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

// Reverses encodeMacroLine. Any other escaped character yields itself, and a lone backslash at the
// end is kept as it is.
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
    // Restricts the socket so that only the current user can connect.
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
        // Only complete lines are taken; a partial line stays buffered until the next readyRead.
        // One "OK" is written per line, matching the count the client waits for.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                m_pending.append(decodeMacroLine(socket->readLine()));
                socket->write("OK\n");
                socket->flush();
            }
            // The queue runs later, through the event loop, so the handler never runs inside this
            // read slot.
            QMetaObject::invokeMethod(this, &HandoffServer::runPending, Qt::QueuedConnection);
        });
    }
}

void HandoffServer::setHandler(MacroHandler handler)
{
    m_handler = std::move(handler);
    if (m_handler && !m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &HandoffServer::runPending, Qt::QueuedConnection);
}

void HandoffServer::runPending()
{
    // A macro may open a modal dialog; the next one waits until it is done, so
    // macros run once and in the order they arrived.
    if (m_running || !m_handler)
        return;
    m_running = true;
    // The handler is checked again on each pass, in case a macro clears it.
    while (!m_pending.isEmpty() && m_handler) {
        const QString macro = m_pending.takeFirst();
        m_handler(macro);
    }
    m_running = false;
}

HandoffClient::HandoffClient(const QString &service, const QString &topic)
    : m_name(handoffSocketName(service, topic))
{
}

HandoffClient::Delivery HandoffClient::deliver(const QStringList &macros, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // One deadline is shared by connecting, writing and reading. For example, with 3000 ms and
    // 1000 ms used for connecting, 2000 ms remain. qMax keeps the value at 0 or above, so Qt never
    // receives -1, which would mean waiting forever.
    auto left = [&] { return qMax(0, timeoutMs - int(timer.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(left()))
        return Delivery::NotConnected;
    QByteArray lines;
    for (const QString &macro : macros)
        lines += encodeMacroLine(macro);
    socket.write(lines);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(left()))
            return Delivery::Unconfirmed;
    }
    // A server still starting answers once its event loop runs.
    for (qsizetype answered = 0; answered < macros.size(); ++answered) {
        while (!socket.canReadLine()) {
            if (left() <= 0 || !socket.waitForReadyRead(left()))
                return Delivery::Unconfirmed;
        }
        socket.readLine();
    }
    socket.disconnectFromServer();
    return Delivery::Done;
}

// Only a full delivery, with every macro acknowledged, counts as success.
bool HandoffClient::send(const QStringList &macros, int timeoutMs)
{
    return deliver(macros, timeoutMs) == Delivery::Done;
}
