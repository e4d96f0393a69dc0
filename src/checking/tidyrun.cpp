/*
 * Runs HTML Tidy over the editor's text, as set out in a TidyRunRequest. RunTidy first checks that
 * the buffer may change, then passes a configuration file to TTLHTMLTidy: either the user's own
 * file or one generated into Tidy's temp folder. It then runs Tidy and turns each failed result
 * into an error dialog. On success it can replace the whole buffer in one undo step and pass
 * Tidy's log to the request's showLog callback. TidyOutputText and ParseTidyLog prepare Tidy's
 * output lines and error log.
 */
#include "checking/tidyrun.h"

#include "checking/tidyrunner.h"
#include "common/dialogs.h"
#include "common/editorbuffer.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The leading space is there because this text is appended to another sentence.
const QString kUnchanged = QStringLiteral(" Das Dokument wurde nicht verändert.");

void error(const QString &text)
{
    Dialogs::instance().message(QStringLiteral("Tagloom"), text, DlgIcon::Error, DlgButton::Ok);
}

} // namespace

QString TidyOutputText(const QStringList &output, const QString &lineBreak, bool keepEmptyBreaks)
{
    QStringList lines = output;
    // Trailing empty lines are dropped unless asked to keep them; for example, {"a", "b", ""}
    // joined with CR LF gives "a\r\nb".
    if (!keepEmptyBreaks)
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    return lines.join(lineBreak);
}

QList<TidyMessage> ParseTidyLog(const QString &log)
{
    static const QRegularExpression placed(
        QStringLiteral("^line (\\d+) column (\\d+) - ([A-Za-z]+): (.*)$"));
    static const QRegularExpression kinded(QStringLiteral("^([A-Za-z]+): (.*)$"));
    QList<TidyMessage> out;
    // The log is split on CR LF, CR or LF alike.
    for (const QString &raw : log.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // What follows is Tidy's advertising, the same after every run.
        if (line.startsWith(u"About HTML Tidy:"))
            break;
        TidyMessage m;
        if (const auto p = placed.match(line); p.hasMatch()) {
            m.line = p.captured(1).toInt();
            m.column = p.captured(2).toInt();
            m.kind = p.captured(3);
            m.text = p.captured(4);
        } else if (const auto k = kinded.match(line); k.hasMatch()) {
            m.kind = k.captured(1);
            m.text = k.captured(2);
        } else {
            // A line that matches neither pattern sets only the text.
            m.text = line;
        }
        out.append(m);
    }
    return out;
}

bool RunTidy(EditorBuffer &editor, const TidyRunRequest &request)
{
    const bool format = request.config.todo != 2;
    if (format && editor.isReadOnly()) {
        error(QStringLiteral("Das Dokument ist schreibgeschützt." ) + kUnchanged);
        return false;
    }
    TTLHTMLTidy tidy;
    tidy.CommandLine = request.tidyPath;
    tidy.patienceMs = request.patienceMs;
    // Answering "Yes" cancels Tidy; the result then comes back as Cancelled, with no message.
    tidy.askCancel = [] {
        return Dialogs::instance().message(
                   QStringLiteral("Tagloom"),
                   QStringLiteral("HTML Tidy arbeitet seit mehr als 30 Sekunden. Soll Tidy "
                                  "abgebrochen werden? Das Dokument bleibt dann unverändert."),
                   DlgIcon::Question, DlgButton::Yes | DlgButton::No, DlgButton::No)
            == DlgButton::Yes;
    };
    if (request.useOwnConfigFile) {
        // The user's own file must exist; it is not created here.
        if (!QFileInfo(request.ownConfigFile).isFile()) {
            error(QStringLiteral("Die angegebene Konfigurationsdatei existiert nicht! Bitte geben "
                                 "sie einen gültigen Dateinamen ein."));
            return false;
        }
        tidy.ConfigFileName = request.ownConfigFile;
    } else {
        const QString config = tidy.tempFolder() + QStringLiteral("/tidyconfig.txt");
        // If the temp folder is missing or the file cannot be written, Tidy is not started.
        if (!tidy.hasTempFolder() || !WriteTidyConfigFile(config, request.config)) {
            error(QStringLiteral("Beim Erzeugen der Konfigurationsdatei für Tidy ist ein Fehler "
                                 "aufgetreten. Bitte stellen sie sicher, dass Tagloom ins "
                                 "Windows-Temp Verzeichnis schreiben kann."));
            return false;
        }
        tidy.ConfigFileName = config;
    }
    tidy.Input = editor.text();
    tidy.Encoding = request.encoding;

    // Each failure shows its reason and returns false, leaving the buffer unchanged. A cancel ends
    // the same way, but silently.
    switch (tidy.Execute()) {
    case TTLHTMLTidy::Result::Finished:
        break;
    case TTLHTMLTidy::Result::NoTempFolder:
    case TTLHTMLTidy::Result::CannotWriteInput:
        error(QStringLiteral("Die Arbeitskopie für HTML Tidy konnte nicht geschrieben werden.")
              + kUnchanged);
        return false;
    case TTLHTMLTidy::Result::FailedToStart:
        error(QStringLiteral("HTML Tidy konnte nicht gestartet werden (\"%1\").").arg(request.tidyPath)
              + kUnchanged);
        return false;
    case TTLHTMLTidy::Result::Crashed:
        error(QStringLiteral("HTML Tidy wurde unerwartet beendet.") + kUnchanged);
        return false;
    case TTLHTMLTidy::Result::Cancelled:
        return false;
    case TTLHTMLTidy::Result::CannotReadOutput:
        error(QStringLiteral("Das Ergebnis von HTML Tidy konnte nicht gelesen werden.") + kUnchanged);
        return false;
    }

    // Exit status 2: Tidy found errors it cannot mend; its output is not to be trusted.
    if (tidy.exitCode > 1
        || tidy.ErrorLog.contains(QStringLiteral("This document has errors that must be fixed"))) {
        // The log is shown only on "Yes" and when the request supplies a viewer. The buffer is
        // never touched on this path.
        const DlgButton answer = Dialogs::instance().message(
            QStringLiteral("Tagloom"),
            QStringLiteral("Tidy ist im aktuellen Dokument auf Fehler gestoßen, die erst beseitigt "
                           "werden müssen, bevor Tidy eine aufgeräumte Version erstellen kann. Diese "
                           "Fehler entstehen meist aufgrund ungültiger Tags. Diese müssen entfernt "
                           "werden oder als neue Elemente unter \"Sonstiges\" definiert werden.\r\n"
                           "Wollen sie das Fehlerprotokoll von Tidy (Englisch) nun sehen?"),
            DlgIcon::Question, DlgButton::Yes | DlgButton::No);
        if (answer == DlgButton::Yes && request.showLog)
            request.showLog(tidy.ErrorLog);
        // True here means Tidy did run, even though the text was not changed.
        return true;
    }

    if (format) {
        const QString text =
            TidyOutputText(tidy.Output, lineBreakOf(editor.lineEnd()), request.dontCutBreaks);
        // Identical output leaves the buffer, and the undo history, alone. Otherwise the whole
        // text is swapped inside one undo action, so a single undo restores it.
        if (text != editor.text()) {
            editor.beginUndoAction();
            editor.replace(0, editor.length(), text);
            editor.endUndoAction();
        }
    }
    // Modes 1 and 2 show the log after the run; mode 0 only formats.
    if (request.config.todo != 0 && request.showLog)
        request.showLog(tidy.ErrorLog);
    return true;
}
