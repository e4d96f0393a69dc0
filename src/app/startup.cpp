/*
 * Works out what a second start of the program sends to the first one, runs that hand-off, checks
 * the installation, carries out a received macro, and opens the first documents of a run.
 * SingleInstanceHandOff builds its macros with HandOffMacros and keeps calling HandoffClient until
 * the macros are delivered, the lock comes free or the patience runs out. DDEExecuteMacro reads
 * the macros that HandOffMacros writes. OpenInitialDocuments tries the command line, then the
 * standard project, then the StartAction setting, and ends with at least one sheet whenever the
 * hooks can create one.
 */
#include "app/startup.h"

#include "common/config.h"
#include "common/error.h"
#include "common/paths.h"
#include "platform/handoffchannel.h"
#include "platform/instancelock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>

#include <optional>

namespace {

// The first instance runs in a folder of its own: a relative name means
// nothing there.
QString absoluteName(const QString &name, const QDir &workingFolder)
{
    const QString path = normalizeSeparators(name);
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.contains(QStringLiteral("://")))
        return path;
    return QDir::cleanPath(workingFolder.absoluteFilePath(path));
}

// Each argument goes on its own line in quotes; the lines are separated by "\r".
QString handOffFailureText(const QStringList &args)
{
    QString text = QStringLiteral("Tagloom läuft bereits, hat die folgenden Dateien aber nicht "
                                  "übernommen:");
    for (const QString &arg : args)
        text += QStringLiteral("\r\"") + arg + u'"';
    text += QStringLiteral("\r\rBitte öffnen sie die Dateien im laufenden Tagloom.");
    return text;
}

} // namespace

QStringList HandOffMacros(const QStringList &args, const QString &workingFolder)
{
    if (args.isEmpty())
        return {};
    const QDir folder(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
    QStringList macros;
    // A name with spaces may arrive split into several arguments: "My" and "Page.html" join to "My
    // Page.html". When that joined name is an existing file it is sent as one macro; otherwise,
    // and always for a single argument, each argument is sent on its own.
    const QString joined = absoluteName(args.join(u' '), folder);
    if (args.size() > 1 && QFileInfo(joined).isFile()) {
        macros.append(QStringLiteral("OpenFile ") + joined);
    } else {
        for (const QString &arg : args)
            macros.append(QStringLiteral("OpenFile ") + absoluteName(arg, folder));
    }
    // Appended after all OpenFile macros.
    macros.append(QStringLiteral("Activate"));
    return macros;
}

bool SingleInstanceHandOff(InstanceLock &lock, const QStringList &args, QString *failure,
                           int patienceMs)
{
    // Getting the lock means no other instance holds it, so this process carries on as the first
    // instance.
    if (lock.tryLock())
        return false;
    if (args.isEmpty())
        return true; // the running instance stays as it is
    // No working folder is passed, so relative names are resolved against this process's current
    // folder.
    const QStringList macros = HandOffMacros(args);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The first instance may still be starting (holding the lock, not yet
        // listening) or already ending (about to release the lock).
        const int left = qMax(200, patienceMs - int(waited.elapsed()));
        switch (HandoffClient(kServiceName, kTopicName).deliver(macros, left)) {
        case HandoffClient::Delivery::Done:
            return true;
        // Nobody answered the connection: fall through to the lock check and, if the lock is still
        // held, try again.
        case HandoffClient::Delivery::NotConnected:
            break;
        case HandoffClient::Delivery::Unconfirmed:
            // Sent, but never answered: only an instance that died lets us
            // take over without opening the files twice.
            if (lock.tryLock())
                return false;
            if (failure)
                *failure = handOffFailureText(args);
            return true;
        }
        if (lock.tryLock())
            return false; // it ended: this process is the first instance now
        // The whole wait is bounded by patienceMs; after that the files count as not handed over.
        if (waited.elapsed() >= patienceMs) {
            if (failure)
                *failure = handOffFailureText(args);
            return true;
        }
        // A short pause between attempts, so the loop does not spin while the first instance
        // starts up or shuts down.
        QThread::msleep(50);
    }
}

QString CheckInstallation(const QString &programFolder)
{
    // mkpath creates any missing folders along with their parents and leaves existing ones alone;
    // its result is ignored. The names are appended directly, so programFolder must end with a
    // separator.
    for (const char *folder : {"../plugins/tagloom/", "../plugins/weaverslave/", "../plugins/eps/",
                               "../objects/", "../preview/"})
        QDir().mkpath(programFolder + QLatin1String(folder));

    QString missing;
    // The loop does not stop at the first gap: a later missing file overwrites an earlier one.
    // Only the file name part is kept, for example "tips.tld".
    for (const char *file : {"../user/tools.tld", "../data/tips.tld", "../html/htmltags.tld",
                             "../html/attributes.tld"})
        if (!QFileInfo::exists(programFolder + QLatin1String(file)))
            missing = QFileInfo(QLatin1String(file)).fileName();
    if (missing.isEmpty())
        return {};
    return QStringLiteral("Beim Laden von Tagloom ist ein Fehler aufgetreten. \r\r")
         + QStringLiteral("Meldung: Die Datei \"") + missing + QStringLiteral("\" wurde nicht gefunden.")
         + QStringLiteral("\r\rUm das Problem zu beheben, installieren sie Tagloom neu.");
}

void DDEExecuteMacro(const QString &macro, const MacroActions &actions)
{
    // The text is cut at the first "\n" or "\r". Unknown macros and hooks that are not set are
    // ignored.
    const QString first = macro.section(u'\n', 0, 0).section(u'\r', 0, 0);
    if (first == u"ShowAbout") {
        if (actions.showAbout)
            actions.showAbout();
    } else if (first.startsWith(u"OpenFile")) {
        // mid(9) skips the eight letters of "OpenFile" and the space after them, so "OpenFile /a
        // b.html" yields "/a b.html"; spaces inside the path survive.
        if (actions.openFile)
            actions.openFile(first.mid(9));
    } else if (first == u"Activate") {
        if (actions.activate)
            actions.activate();
    }
}

QString DefaultSkeleton()
{
    // Lines end in CR LF, and the body holds one empty line.
    return QStringLiteral("<html>\r\n <head>\r\n  <meta name=\"generator\" content=\"Tagloom\">\r\n"
                          " </head>\r\n <body>\r\n\r\n </body>\r\n</html>");
}

void OpenInitialDocuments(const QStringList &args, const InitialDocumentHooks &hooks)
{
    // Command-line files take precedence. The standard project is tried only when there are none
    // and its file exists.
    if (!args.isEmpty()) {
        hooks.openFiles(args);
    } else if (!AppConfig.StandardProject.isEmpty()
               && QFileInfo::exists(AppConfig.StandardProject)) {
        // Any exception from either hook becomes a StartupFailure with a fixed message; the
        // original exception's text is not passed on.
        try {
            if (hooks.openStandardProject)
                hooks.openStandardProject();
            else
                hooks.openFile(AppConfig.StandardProject);
        } catch (...) {
            throw StartupFailure(QStringLiteral("Das Standardprojekt konnte nicht geladen werden."));
        }
    }
    // As soon as anything is open, the StartAction setting is skipped.
    if (hooks.sheetCount() > 0)
        return;

    // 1 creates an untitled sheet from the project template or the default skeleton; 2 opens the
    // most recent file if it still exists; 3 opens every recent file that still exists; any other
    // value creates a plain untitled sheet.
    switch (AppConfig.StartAction) {
    case 1: {
        const std::optional<QString> text = hooks.projectTemplateText
                                                ? hooks.projectTemplateText()
                                                : std::nullopt;
        hooks.newUntitledWithText(text ? *text : DefaultSkeleton());
        break;
    }
    case 2: {
        const QStringList recent = hooks.recentFiles();
        if (!recent.isEmpty() && QFileInfo::exists(recent.first()))
            hooks.openFile(recent.first());
        else
            hooks.newUntitled();
        break;
    }
    case 3: {
        const QStringList recent = hooks.recentFiles();
        if (recent.isEmpty()) {
            hooks.newUntitled();
            break;
        }
        // Walks the list from its end, so the list's first entry is opened last.
        for (qsizetype i = recent.size() - 1; i >= 0; --i)
            if (QFileInfo::exists(recent[i]))
                hooks.openFile(recent[i]);
        break;
    }
    default:
        hooks.newUntitled();
        break;
    }
    // A last guarantee: if case 3 found none of its recent files on disk, or a hook opened
    // nothing, an untitled sheet is created.
    if (hooks.sheetCount() == 0)
        hooks.newUntitled();
}
