/*
 * Finds browser programs on PATH, picks the desktop's default opener, and turns a browser setting
 * plus a preview document into a program, an argument list and a working directory.
 * BrowserPreviewLaunch and DefaultPreviewLaunch both go through SplitBrowserCommand and append one
 * argument that names the document. RunBrowserLaunch then starts the result through StartProgram,
 * which calls whatever function programStarter() holds at that moment.
 */
#include "preview/browsers.h"

#include "common/config.h"
#include "common/error.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Returns the full path of the first name, in list order, that QStandardPaths finds as an
// executable; empty when none of them is found.
QString firstOnPath(std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(n));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString previewArgument(const PreviewDocument &doc)
{
    if (doc.hasFileName)
        return doc.fileName;
    return QUrl::fromLocalFile(doc.writePreviewFile()).toString();
}

} // namespace

void DetectInstalledBrowsers()
{
    // Unlike the other two settings, this one is overwritten whenever a candidate is found, even
    // if the user had already set it.
    if (const QString ie = firstOnPath({"chromium", "chromium-browser", "google-chrome"}); !ie.isEmpty())
        AppConfig.BrowserIE = ie;
    if (AppConfig.BrowserO.isEmpty())
        AppConfig.BrowserO = firstOnPath({"opera"});
    if (AppConfig.BrowserNN.isEmpty())
        AppConfig.BrowserNN = firstOnPath({"firefox", "firefox-esr"});
}

QString DefaultBrowserCommand()
{
    const QString opener = firstOnPath({"xdg-open"});
    if (!opener.isEmpty())
        return opener;
    if (!AppConfig.BrowserIE.isEmpty())
        return AppConfig.BrowserIE;
    if (!AppConfig.BrowserNN.isEmpty())
        return AppConfig.BrowserNN;
    return AppConfig.BrowserO;
}

// Example: "/opt/x y/ff" -new gives "/opt/x y/ff" with its quotes. With no closing quote, the text
// after the opening quote comes back without quotes.
QString ProgramFromCommand(const QString &command)
{
    if (!command.startsWith(u'"'))
        return command;
    const QString rest = command.mid(1);
    const qsizetype close = rest.indexOf(u'"');
    if (close < 0)
        return rest;
    return u'"' + rest.left(close) + u'"';
}

BrowserLaunch SplitBrowserCommand(const QString &setting)
{
    BrowserLaunch launch;
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty())
        return launch;
    // This is checked before splitting, so an unquoted path with blanks, such as /opt/my
    // browser/run, stays one program instead of being cut at the blank.
    if (QFileInfo(trimmed).isFile()) {
        launch.program = trimmed;
    } else {
        QStringList parts = QProcess::splitCommand(trimmed);
        if (!parts.isEmpty())
            launch.program = parts.takeFirst();
        launch.arguments = parts;
    }
    // The working directory is the folder of the resolved program. When a relative name is not
    // found on PATH it stays empty, and the detached start then inherits the current directory.
    const QString found = QFileInfo(launch.program).isAbsolute()
                              ? launch.program
                              : QStandardPaths::findExecutable(launch.program);
    if (!found.isEmpty())
        launch.workingDirectory = QFileInfo(found).absolutePath();
    return launch;
}

ProgramStarter &programStarter()
{
    // Created once, on the first call. Because a reference is returned, assigning to it replaces
    // the starter for every later StartProgram call.
    static ProgramStarter starter = [](const BrowserLaunch &l) {
        return QProcess::startDetached(l.program, l.arguments, l.workingDirectory);
    };
    return starter;
}

bool StartProgram(const BrowserLaunch &launch)
{
    return !launch.program.isEmpty() && programStarter()(launch);
}

BrowserLaunch BrowserPreviewLaunch(const QString &setting, const PreviewDocument &doc)
{
    BrowserLaunch launch = SplitBrowserCommand(setting);
    launch.arguments.append(previewArgument(doc));
    return launch;
}

BrowserLaunch DefaultPreviewLaunch(const PreviewDocument &doc)
{
    BrowserLaunch launch = SplitBrowserCommand(DefaultBrowserCommand());
    launch.arguments.append(previewArgument(doc));
    return launch;
}

void RunBrowserLaunch(const BrowserLaunch &launch)
{
    // Checked separately, so a missing setting gets its own message instead of a failed start.
    if (launch.program.isEmpty())
        throw TLError(QStringLiteral("Für diese Vorschau ist kein Browser eingetragen."));
    if (!StartProgram(launch))
        throw TLError(QStringLiteral("Der Browser \"%1\" konnte nicht gestartet werden.")
                          .arg(QDir::toNativeSeparators(launch.program)));
}
