/*
 * Fetches a small '|'-separated text document for news or updates over HTTP, parses it into
 * records and drives the windows through the callbacks in OnlineUi. StartNewsCheck and
 * StartUpdateCheck each hand a callback to FetchDocument, which runs later from the event loop;
 * the parsers turn the body into NewsItem or UpdateInfo. Registry values under one settings key
 * remember the last news identifier and a build the user refused, so automatic runs do not bring
 * up the same content again. A manual run marks the window busy and reports failures, while an
 * automatic one stays silent unless there is something new to show. All requests share one lazily
 * created QNetworkAccessManager.
 */
#include "online/onlinechecks.h"

#include "common/config.h"
#include "common/cp1252.h"
#include "common/dialogs.h"
#include "platform/registrystore.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

const QString kRoot = QStringLiteral("Software\\Vantreel\\Tagloom");
const QString kDefaultServer = QStringLiteral("https://www.tagloom.org");
// A news or update document is a few lines; anything far bigger is not one.
constexpr qint64 kMaxBody = 256 * 1024;

// Turns CRLF and lone CR into LF so all three line-ending styles split the same way. Blank and
// whitespace-only lines are dropped, but the lines that are kept retain their own leading and
// trailing spaces.
QStringList documentLines(const QByteArray &body)
{
    QString text = Cp1252::decodeField(body);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines.append(line);
    return lines;
}

// Trims and parses a decimal integer, so " 42 " gives 42. "abc" or an empty field gives nullopt
// rather than 0, which lets the callers reject the record instead of taking identifier 0.
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString serverSetting(const QString &name)
{
    const std::optional<QString> s = RegistryStore::instance().readString(Hive::CurrentUser, kRoot, name);
    QString server = s && !s->trimmed().isEmpty() ? s->trimmed() : kDefaultServer;
    while (server.endsWith(u'/'))
        server.chop(1);
    return server;
}

// Created on the first call and parented to the application object, so it lives as long as the
// application does; a QCoreApplication must already exist. The transfer time-out applies to every
// request, and redirects are followed only when they do not go from https to http.
QNetworkAccessManager &network()
{
    static QNetworkAccessManager *manager = [] {
        auto *m = new QNetworkAccessManager(QCoreApplication::instance());
        m->setTransferTimeout(kTransferTimeoutMs);
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return m;
    }();
    return *manager;
}

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

void setBusy(const OnlineUi &ui, bool busy)
{
    if (ui.setBusy)
        ui.setBusy(busy);
}

void connectionError(const QString &server)
{
    showError(QStringLiteral("Fehler! Keine Verbindung zu '") + server + QStringLiteral("'."));
}

// Tries to load a reachability backend only when none is loaded; if none can be loaded, the answer
// is "connected". Unknown reachability also counts as connected, so only Disconnected, Local or
// Site give false.
bool defaultInternetConnected()
{
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    const QNetworkInformation *info = QNetworkInformation::instance();
    return !info || info->reachability() == QNetworkInformation::Reachability::Online
           || info->reachability() == QNetworkInformation::Reachability::Unknown;
}

} // namespace

std::function<bool()> InternetConnected = defaultInternetConnected;

std::optional<QList<NewsItem>> ParseNews(const QByteArray &body)
{
    QList<NewsItem> items;
    for (const QString &line : documentLines(body).mid(0, kMaxNewsItems)) {
        const QStringList f = line.split(u'|');
        if (f.size() < 4)
            return std::nullopt;
        const std::optional<int> id = number(f[0]);
        if (!id)
            return std::nullopt;
        items.append(NewsItem{*id, f[1], f[2], f[3].trimmed(), QString()});
    }
    return items;
}

// Only the first non-blank line is read, and it needs five fields with a numeric build. A literal
// backslash followed by n in the description becomes a real line break.
std::optional<UpdateInfo> ParseUpdate(const QByteArray &body)
{
    const QStringList lines = documentLines(body);
    if (lines.isEmpty())
        return std::nullopt;
    const QStringList f = lines.first().split(u'|');
    if (f.size() < 5)
        return std::nullopt;
    const std::optional<int> build = number(f[0]);
    if (!build)
        return std::nullopt;
    QString description = f[3];
    description.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return UpdateInfo{*build, f[1], f[2], description, f[4].trimmed()};
}

bool IsWebAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString UpdateServer() { return serverSetting(QStringLiteral("UpdateServer")); }
QString NewsServer() { return serverSetting(QStringLiteral("NewsServer")); }
QUrl UpdateDocumentUrl() { return QUrl(UpdateServer() + QStringLiteral("/tagloom/update.tld")); }
QUrl NewsDocumentUrl() { return QUrl(NewsServer() + QStringLiteral("/tagloom/news.tld")); }

// A missing value reads as 0, which TakeNewsAsNew treats as "nothing stored yet".
int ReadLastNewsID()
{
    return int(RegistryStore::instance()
                   .readDWord(Hive::CurrentUser, kRoot, QStringLiteral("LastNewsID"))
                   .value_or(0));
}

// Writes only into an existing key, so a news check never creates the settings key itself.
void WriteLastNewsID(int id)
{
    RegistryStore &reg = RegistryStore::instance();
    if (reg.keyExists(Hive::CurrentUser, kRoot))
        reg.writeDWord(Hive::CurrentUser, kRoot, QStringLiteral("LastNewsID"), quint32(id));
}

int ReadLastUpdateVersion()
{
    return int(RegistryStore::instance()
                   .readDWord(Hive::CurrentUser, kRoot, QStringLiteral("LastUpdateVersion"))
                   .value_or(0));
}

// Creates the key first, so a "Never" answer is remembered even when no settings exist yet.
void WriteLastUpdateVersion(int build)
{
    RegistryStore &reg = RegistryStore::instance();
    reg.createKey(Hive::CurrentUser, kRoot);
    reg.writeDWord(Hive::CurrentUser, kRoot, QStringLiteral("LastUpdateVersion"), quint32(build));
}

// An empty list counts as new and leaves the registry untouched. Only the first item's identifier
// is compared, so the first line of the document must carry the highest one. Example: stored 40
// and first id 41 is new; stored 41 is not new; stored 0 is always new. The first identifier is
// stored on every non-empty run.
bool TakeNewsAsNew(const QList<NewsItem> &items)
{
    bool isNew = true;
    if (items.isEmpty())
        return isNew;
    const int last = ReadLastNewsID();
    if (last != 0)
        isNew = last < items.first().id;
    WriteLastNewsID(items.first().id);
    return isNew;
}

void FetchDocument(const QUrl &url, const QString &userAgent,
                   const std::function<void(std::optional<QByteArray>)> &done)
{
    // An unusable address is answered through the event loop, so done always runs after
    // FetchDocument has returned, never inside it, just as with a real request.
    if (!IsWebAddress(url.toString())) {
        // Answer asynchronously, like a request that failed.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done] { done(std::nullopt); },
                                  Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    QNetworkReply *reply = network().get(request);
    // Aborting once more than kMaxBody bytes have arrived ends the reply with an error, so done
    // receives nothing.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBody)
            reply->abort();
    });
    // The reply is the context object, so both lambdas go away with it. deleteLater only takes
    // effect later, which is why reading the reply after that line still works.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means no HTTP status was reported and is accepted. Any HTTP status other than
        // 200 fails, including a redirect that the policy refused to follow.
        if (reply->error() != QNetworkReply::NoError || (status != 0 && status != 200)) {
            done(std::nullopt);
            return;
        }
        done(reply->readAll());
    });
}

void StartNewsCheck(bool automatic, const OnlineUi &ui)
{
    // Only manual runs mark the window busy, and the flag is cleared before any message box so the
    // dialog is not shown under a busy window.
    if (!automatic)
        setBusy(ui, true);
    FetchDocument(NewsDocumentUrl(), kNewsAgent, [automatic, ui](std::optional<QByteArray> body) {
        const std::optional<QList<NewsItem>> items = body ? ParseNews(*body) : std::nullopt;
        if (!automatic)
            setBusy(ui, false);
        if (!items) {
            // Asked for, the user learns why nothing came; on its own it stays quiet.
            if (!automatic)
                connectionError(NewsServer());
        } else if (items->isEmpty()) {
            if (!automatic)
                Dialogs::instance().message(QStringLiteral("Tagloom"),
                                            QStringLiteral("Es wurden keine News gefunden!"),
                                            DlgIcon::Information, DlgButton::Ok);
        } else {
            // Runs on manual checks as well, so viewing the news by hand also marks them as seen
            // for later automatic runs.
            const bool isNew = TakeNewsAsNew(*items);
            if ((!automatic || isNew) && ui.showNews)
                ui.showNews(*items);
        }
        // Called on every path, including failures and empty documents.
        call(ui.finished);
    });
}

void StartUpdateCheck(bool automatic, const OnlineUi &ui)
{
    if (!automatic)
        setBusy(ui, true);
    FetchDocument(UpdateDocumentUrl(), kUpdateAgent, [automatic, ui](std::optional<QByteArray> body) {
        const std::optional<UpdateInfo> info = body ? ParseUpdate(*body) : std::nullopt;
        if (!automatic)
            setBusy(ui, false);
        if (!info) {
            if (!automatic)
                connectionError(UpdateServer());
            // The failure path ends here, and finished is still called.
            call(ui.finished);
            return;
        }
        // Offered only for a build above kProgramVersion. An automatic run skips a build the user
        // refused with "Never", but a manual run still offers it. Example: program 120, document
        // 125 and stored 125 gives an automatic run that stays silent and a manual run that asks.
        bool offer = info->build > kProgramVersion;
        if (offer && automatic && ReadLastUpdateVersion() == info->build)
            offer = false;
        if (offer) {
            // Without a dialog callback the answer is taken as No.
            const UpdateAnswer answer = ui.askUpdate ? ui.askUpdate(*info) : UpdateAnswer::No;
            if (answer == UpdateAnswer::Never) {
                WriteLastUpdateVersion(info->build);
            } else if (answer == UpdateAnswer::Yes) {
                // The address comes from the downloaded document, so it is checked again before
                // anything opens it; the dialog only displays it.
                if (IsWebAddress(info->address)) {
                    if (ui.openUrl)
                        ui.openUrl(QUrl(info->address.trimmed()));
                } else {
                    showError(QStringLiteral("Die Download-Adresse \"") + info->address
                              + QStringLiteral("\" ist keine Webadresse und wird nicht geöffnet."));
                }
            }
        } else if (!automatic) {
            Dialogs::instance().message(QStringLiteral("Tagloom"),
                                        QStringLiteral("Es stehen keine neuen Updates zur Verfügung!"),
                                        DlgIcon::Information, DlgButton::Ok);
        }
        call(ui.finished);
    });
}
