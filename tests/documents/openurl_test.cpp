#include "docfixture.h"

#include "documents/openurl.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A one-page web server in the test's own event loop: it answers 401 until the
// expected credentials arrive and records every request it gets.
class PageServer : public QObject
{
public:
    QByteArray body = "<html>Seite</html>\n";
    QByteArray credentials; // "user:pass" that opens the page; empty: no login
    int status = 200;
    QList<QByteArray> requests;

    PageServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/seite.html").arg(server.serverPort()); }

private:
    void serve(QTcpSocket *s)
    {
        const QByteArray request = s->readAll();
        requests << request;
        QByteArray answer;
        if (!credentials.isEmpty()
            && !request.contains(QByteArray(QByteArray("Authorization: Basic ") + credentials.toBase64())))
            answer = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"t\"\r\n"
                     "Content-Length: 0\r\n\r\n";
        else if (status != 200)
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
        else
            answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        s->write(answer);
    }
    QTcpServer server;
};

class OpenUrlTest : public DocFixture
{
};

TEST_F(OpenUrlTest, SendsBrowserTextAndOpensThePage)
{
    PageServer server;
    QStringList history;
    PageRequest request{server.url(), QStringLiteral("Mozilla/4.0 (Test)"), false, {}, {}};
    EXPECT_EQ(OpenWebPage(docs, request, history), OpenUrlResult::Opened);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].contains("User-Agent: Mozilla/4.0 (Test)\r\n"));
    EXPECT_TRUE(server.requests[0].contains("Accept: text/html, */*\r\n"));
    EXPECT_EQ(active().editor().text(), u"<html>Seite</html>");
    EXPECT_TRUE(active().FinalLineBreak);
    EXPECT_FALSE(active().HasDiskFile);
    EXPECT_EQ(history, QStringList{server.url()});
    EXPECT_EQ(LoadAddressHistory(), QStringList{server.url()});
}

TEST_F(OpenUrlTest, BasicAuthenticationAndItsFailure)
{
    PageServer server;
    server.credentials = "anna:geheim";
    QStringList history;
    PageRequest request{server.url(), {}, true, QStringLiteral("anna"), QStringLiteral("geheim")};
    EXPECT_EQ(OpenWebPage(docs, request, history), OpenUrlResult::Opened);
    EXPECT_TRUE(server.requests.last().contains(QByteArray(QByteArray("Authorization: Basic ") + QByteArray("anna:geheim").toBase64())));

    const int sheets = docs.SheetCount();
    request.password = QStringLiteral("falsch");
    EXPECT_EQ(OpenWebPage(docs, request, history), OpenUrlResult::Failed);
    EXPECT_EQ(dialogs.lastText(), u"Fehler! Die Seite konnte nicht kontaktiert werden. Überprüfen sie ihre "
                                  u"Verbindung ins Internet und, falls notwendig, ihre Authentifizierungsdaten.");
    EXPECT_EQ(docs.SheetCount(), sheets);

    // Without the tick no credentials leave the program.
    request.useAuth = false;
    request.password = QStringLiteral("geheim");
    server.requests.clear();
    EXPECT_EQ(OpenWebPage(docs, request, history), OpenUrlResult::Failed);
    for (const QByteArray &r : server.requests)
        EXPECT_FALSE(r.contains("Authorization"));
}

TEST_F(OpenUrlTest, AddressListAndInputErrors)
{
    QStringList history;
    EXPECT_EQ(OpenWebPage(docs, PageRequest{}, history), OpenUrlResult::NeedAddress);
    EXPECT_EQ(dialogs.lastText(), u"Bitte geben sie ein URL an!");
    EXPECT_TRUE(history.isEmpty());

    for (int i = 0; i < 11; ++i)
        RememberAddress(history, QStringLiteral("http://h%1/").arg(i));
    RememberAddress(history, QStringLiteral("http://h5/"));
    EXPECT_EQ(history.size(), 9);
    EXPECT_EQ(history.first(), u"http://h5/");
    EXPECT_EQ(history.count(QStringLiteral("http://h5/")), 1);
    EXPECT_EQ(history.last(), u"http://h2/");

    // A password typed into the address is not kept.
    RememberAddress(history, QStringLiteral("http://anna:geheim@host/x"));
    EXPECT_EQ(history.first(), u"http://anna@host/x");

    // Nobody listens here.
    PageRequest dead{QStringLiteral("http://127.0.0.1:1/"), {}, false, {}, {}};
    EXPECT_EQ(OpenWebPage(docs, dead, history), OpenUrlResult::Failed);
}

} // namespace
