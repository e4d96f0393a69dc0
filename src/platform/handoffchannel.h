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
    // Sends the macros in order, each answered before the next; false on any failure.
    bool send(const QStringList &macros, int timeoutMs = 5000);

private:
    QString m_name;
};

// Where the socket of a service and topic lives.
QString handoffSocketName(const QString &service, const QString &topic);
// One macro on one line: backslash and line breaks escaped.
QByteArray encodeMacroLine(const QString &macro);
QString decodeMacroLine(QByteArrayView line);
