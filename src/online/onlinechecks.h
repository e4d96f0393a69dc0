#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The update and news checks: one small text document each, fetched over HTTP
// on the GUI thread without blocking it.

struct NewsItem {
    int id = 0;
    QString heading;   // date or heading
    QString title;
    QString address;
    QString extra;     // unused slot of the record
};

struct UpdateInfo {
    int build = 0;
    QString version;
    QString size;
    QString description;   // line breaks restored
    QString address;
};

// At most this many news lines are read.
constexpr int kMaxNewsItems = 22;

// A document that does not read as news (a portal's HTML page, too few
// fields, an identifier that is not a number) gives nothing; an empty one no items.
std::optional<QList<NewsItem>> ParseNews(const QByteArray &body);
std::optional<UpdateInfo> ParseUpdate(const QByteArray &body);

// Only http and https addresses with a host are ever opened.
bool IsWebAddress(const QString &text);

// The server addresses, settings "UpdateServer" and "NewsServer" of the settings
// root key; the document paths are fixed.
QString UpdateServer();
QString NewsServer();
QUrl UpdateDocumentUrl();
QUrl NewsDocumentUrl();

inline const QString kUpdateAgent = QStringLiteral("Tagloom Update Loader (Indy 9)");
inline const QString kNewsAgent = QStringLiteral("Tagloom News Loader (Indy 9)");
constexpr int kTransferTimeoutMs = 15000;

// Registry values of the settings root key.
int ReadLastNewsID();
void WriteLastNewsID(int id);   // only when the root key exists
int ReadLastUpdateVersion();
void WriteLastUpdateVersion(int build);   // creates the key

// Whether the news of a run are new: no stored identifier yet, or a stored
// one below the first item's. Stores the first identifier.
bool TakeNewsAsNew(const QList<NewsItem> &items);

enum class UpdateAnswer { Yes, No, Never };

// What the checks need from the windows.
struct OnlineUi {
    std::function<void(bool busy)> setBusy;
    // The news window, modal.
    std::function<void(const QList<NewsItem> &)> showNews;
    // The update dialog, modal.
    std::function<UpdateAnswer(const UpdateInfo &)> askUpdate;
    std::function<void(const QUrl &)> openUrl;
    // After the run has ended, whatever it did (tests wait for it).
    std::function<void()> finished;
};

// Fetches `url` with the user agent and the transfer time-out; `done` gets the
// body, or nothing on any failure (no answer, an HTTP error, a time-out).
void FetchDocument(const QUrl &url, const QString &userAgent,
                   const std::function<void(std::optional<QByteArray>)> &done);

void StartNewsCheck(bool automatic, const OnlineUi &ui);
void StartUpdateCheck(bool automatic, const OnlineUi &ui);

// The system's view of the internet connection; "connected" where it cannot
// tell. Tests replace it.
extern std::function<bool()> InternetConnected;
