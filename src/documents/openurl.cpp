/*
 * Opens web pages as new untitled documents and keeps the address list of the open-URL dialog.
 * OpenWebPage records the address, with any password removed, in the history and the settings
 * store before fetching, so an address that fails is kept too. FetchPage then runs a blocking GET
 * in a local event loop, and the decoded body goes into a new sheet. The history is stored as
 * values Item0 to Item8 under one key, rewritten whole on each save.
 */
#include "documents/openurl.h"

#include "common/dialogs.h"
#include "documents/documenthooks.h"
#include "documents/documentlist.h"
#include "documents/fileformat.h"
#include "platform/registrystore.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {
const QString kHistoryKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Stored\\OpenURL");
// The limit applies when loading, saving and remembering addresses.
constexpr int kMaxAddresses = 9;
} // namespace

std::optional<QByteArray> FetchPage(const PageRequest &request, int timeoutMs)
{
    const QUrl url = QUrl::fromUserInput(request.address.trimmed());
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return std::nullopt;

    QNetworkAccessManager manager;
    QNetworkRequest get(url);
    get.setRawHeader("Accept", "text/html, */*");
    if (!request.userAgent.isEmpty())
        get.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);
    // The request is aborted when no data moves for timeoutMs, and the reply's error then yields
    // nothing.
    get.setTransferTimeout(timeoutMs);

    // Credentials go only to the server that asks for them, and only once: a
    // second request means they were refused.
    bool answered = false;
    QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, &manager,
                     [&](QNetworkReply *, QAuthenticator *auth) {
                         // With useAuth off nothing is filled in, so a server that asks for
                         // credentials ends the request with an error.
                         if (!request.useAuth || answered)
                             return;
                         answered = true;
                         auth->setUser(request.user);
                         auth->setPassword(request.password);
                     });

    QNetworkReply *reply = manager.get(get);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The check keeps an already finished reply from leaving the loop waiting for a signal that
    // has passed.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Deletion is deferred, so the reply can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    return reply->readAll();
}

QStringList LoadAddressHistory()
{
    RegistryStore &store = RegistryStore::instance();
    QStringList list;
    for (int i = 0; i < kMaxAddresses; ++i) {
        const auto value = store.readString(Hive::CurrentUser, kHistoryKey,
                                            QStringLiteral("Item") + QString::number(i));
        // Reading stops at the first missing value, so a gap ends the list.
        if (!value)
            break;
        list.append(*value);
    }
    return list;
}

void SaveAddressHistory(const QStringList &list)
{
    RegistryStore::instance().update(Hive::CurrentUser, [&](HiveData &hive) {
        // Deleting and recreating the key removes items left over from a longer list.
        hive.deleteKey(kHistoryKey);
        hive.createKey(kHistoryKey);
        for (int i = 0; i < list.size() && i < kMaxAddresses; ++i)
            hive.setValue(kHistoryKey, RegValue{QStringLiteral("Item") + QString::number(i),
                                                RegValue::String, list[i], 0});
        return true;
    });
}

void RememberAddress(QStringList &list, const QString &address)
{
    QString entry = address;
    QUrl url(address);
    if (url.isValid() && !url.password().isEmpty()) {
        url.setPassword(QString());
        entry = url.toString();
    }
    // Matching is by exact text, so an existing entry moves to the top instead of appearing twice.
    list.removeAll(entry);
    list.prepend(entry);
    while (list.size() > kMaxAddresses)
        list.removeLast();
}

OpenUrlResult OpenWebPage(DocumentList &docs, const PageRequest &request, QStringList &history)
{
    if (request.address.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("Tagloom"), QStringLiteral("Bitte geben sie ein URL an!"),
                                    DlgIcon::Information, DlgButton::Ok);
        return OpenUrlResult::NeedAddress;
    }
    // Remembered before the fetch, so a failed address stays in the list.
    RememberAddress(history, request.address);
    SaveAddressHistory(history);

    std::optional<QByteArray> body;
    {
        // The busy state covers only the fetch and ends before any message.
        DocumentBusy busy;
        body = FetchPage(request);
    }
    if (!body) {
        Dialogs::instance().message(
            QStringLiteral("Tagloom"),
            QStringLiteral("Fehler! Die Seite konnte nicht kontaktiert werden. Überprüfen sie ihre "
                           "Verbindung ins Internet und, falls notwendig, ihre Authentifizierungsdaten."),
            DlgIcon::Error, DlgButton::Ok);
        return OpenUrlResult::Failed;
    }
    // An empty page opens no sheet and shows no message.
    if (body->isEmpty())
        return OpenUrlResult::EmptyPage;
    DocumentText page = DecodeDocument(std::move(*body));
    docs.NewUntitledSheet(page.text)->FinalLineBreak = page.finalLineBreak;
    if (DocumentEnv.activeSheetChanged)
        DocumentEnv.activeSheetChanged();
    return OpenUrlResult::Opened;
}
