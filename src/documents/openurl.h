#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class DocumentList;

// "Webseite öffnen": what the dialog hands over. The password lives only as
// long as the request; it is never stored, logged or kept in the address list.
struct PageRequest {
    QString address;
    QString userAgent;
    bool useAuth = false;
    QString user;
    QString password;
};

// The body of the page, or nothing when it could not be fetched (network error,
// an HTTP error status, or no answer within `timeoutMs`). Blocks meanwhile.
std::optional<QByteArray> FetchPage(const PageRequest &request, int timeoutMs = 30000);

// The dialog's address list, in the settings key "Stored\OpenURL".
QStringList LoadAddressHistory();
void SaveAddressHistory(const QStringList &list);
// Moves `address` to the top (at most nine entries). A password written into
// the address is left out.
void RememberAddress(QStringList &list, const QString &address);

enum class OpenUrlResult { NeedAddress, Failed, Opened, EmptyPage };
// OK of the dialog: asks for an address when it is empty; otherwise remembers it
// in `history` (and the settings), fetches the page and opens its text as a new
// untitled document.
OpenUrlResult OpenWebPage(DocumentList &docs, const PageRequest &request, QStringList &history);
