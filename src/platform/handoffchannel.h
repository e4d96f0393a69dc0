#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;

// Stands for the DDE conversation of a running instance: a per-user local socket
// named after service and topic. A client sends each macro as one line and waits
// for the answer line; the server runs each macro on its own (the GUI) thread.
class HandoffServer : public QObject
{
    Q_OBJECT
public:
    using MacroHandler = std::function<void(const QString &macro)>;

    HandoffServer(const QString &service, const QString &topic, MacroHandler handler,
                  QObject *parent = nullptr);
    ~HandoffServer() override;

    bool listen();
    QString socketName() const { return m_name; }
    // Macros that arrive before there is a handler wait for it: the channel is
    // open from the moment the instance lock is held, long before the window.
    void setHandler(MacroHandler handler);

private:
    void acceptConnections();
    void runPending();

    QString m_name;
    MacroHandler m_handler;
    QLocalServer *m_server = nullptr;
    QStringList m_pending;
    bool m_running = false;
};

class HandoffClient
{
public:
    HandoffClient(const QString &service, const QString &topic);

    enum class Delivery {
        NotConnected, // nobody listens (yet): nothing was sent, trying again is safe
        Unconfirmed,  // sent, but not all answered in time: sending again could repeat them
        Done          // every macro answered
    };
    // Sends all macros at once, then waits for one answer per macro.
    Delivery deliver(const QStringList &macros, int timeoutMs);
    // deliver() == Done.
    bool send(const QStringList &macros, int timeoutMs = 5000);

private:
    QString m_name;
};

// Where the socket of a service and topic lives.
QString handoffSocketName(const QString &service, const QString &topic);
// One macro on one line: backslash and line breaks escaped.
QByteArray encodeMacroLine(const QString &macro);
QString decodeMacroLine(QByteArrayView line);
