/*
 * Finds the Tidy executable and runs it once on a copy of a document kept in the runner's
 * temporary folder. Execute writes Input there in the chosen encoding and builds Tidy's arguments
 * from Options, the optional configuration file, and fixed encoding and modify-in-place switches.
 * It then starts Tidy and polls it, collecting standard error into ErrorLog and keeping the event
 * loop alive. Only when Tidy ends normally with exit status 0 or 1 is the rewritten file read back
 * and split into Output lines.
 */
#include "checking/tidyrunner.h"

#include "common/config.h"
#include "common/cp1252.h"
#include "common/safewrite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QString TidyExecutablePath(const QString &programFolder)
{
    // A set TidyPath is returned as it stands, without checking that the file exists;
    // programFolder matters only when TidyPath is empty.
    if (!AppConfig.TidyPath.isEmpty())
        return AppConfig.TidyPath;
    const QFileInfo beside(programFolder + QStringLiteral("tidy"));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    // When Tidy is neither beside the program nor on PATH, the bare name "tidy" is returned, so
    // the failure shows up later as FailedToStart.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    return onPath.isEmpty() ? QStringLiteral("tidy") : onPath;
}

// Every run forces output even when Tidy finds errors, and leaves out Tidy's generator mark;
// callers may append further entries.
TTLHTMLTidy::TTLHTMLTidy()
    : Options{QStringLiteral("--force-output yes"), QStringLiteral("--tidy-mark no")}
{
}

TTLHTMLTidy::Result TTLHTMLTidy::Execute()
{
    // Cleared first so that an early return carries nothing over from an earlier run; exitCode
    // stays -1 unless Tidy really finished.
    Output.clear();
    ErrorLog.clear();
    exitCode = -1;
    if (!m_dir.isValid())
        return Result::NoTempFolder;

    // A Windows-1252 document holding a character the code page lacks goes
    // through Tidy as UTF-8, so nothing turns into "?".
    bool fits = true;
    QByteArray bytes = Encoding == TextEncoding::Windows1252 ? Cp1252::encode(Input, &fits) : QByteArray();
    const bool utf8 = Encoding == TextEncoding::Utf8 || !fits;
    if (utf8)
        bytes = Input.toUtf8();
    const QString encoding = utf8 ? QStringLiteral("utf8") : QStringLiteral("win1252");
    const QString work = m_dir.filePath(QStringLiteral("tidy.html"));
    if (!SafeWriteFile(work, bytes))
        return Result::CannotWriteInput;

    QStringList args;
    for (const QString &option : Options) {
        // Each entry is split at its first blank: "--tidy-mark no" gives "--tidy-mark" and "no".
        // An entry without a blank has indexOf -1, so left(-1) passes the whole entry as one
        // argument.
        const qsizetype blank = option.indexOf(u' ');
        args << option.left(blank);
        if (blank >= 0)
            args << option.mid(blank + 1);
    }
    if (!ConfigFileName.isEmpty())
        args << QStringLiteral("-config") << ConfigFileName;
    // After the configuration, so that no file can make Tidy misread the copy.
    args << QStringLiteral("--input-encoding") << encoding << QStringLiteral("--output-encoding")
         << encoding << QStringLiteral("--markup") << QStringLiteral("true") << QStringLiteral("-m")
         << work;

    QProcess tidy;
    // With standard input on the null device, Tidy can never sit waiting for input that never
    // comes.
    tidy.setStandardInputFile(QProcess::nullDevice());
    tidy.start(CommandLine, args);
    if (!tidy.waitForStarted(10000))
        return Result::FailedToStart;

    auto drain = [&] {
        tidy.readAllStandardOutput();
        ErrorLog += QString::fromUtf8(tidy.readAllStandardError());
    };
    QElapsedTimer waited;
    waited.start();
    // The loop waits in 100 ms slices. With patienceMs 30000, askCancel is called after 30 s; if
    // it returns false, or is not set, the timer restarts and the question comes again 30 s later.
    while (tidy.state() != QProcess::NotRunning && !tidy.waitForFinished(100)) {
        // Standard output is read and thrown away, because with -m Tidy's result goes into the
        // file; reading both pipes keeps them from filling up.
        drain();
        QCoreApplication::processEvents();
        if (waited.elapsed() >= patienceMs) {
            if (askCancel && askCancel()) {
                tidy.kill();
                // The wait after kill lets the process end before the QProcess object is
                // destroyed.
                tidy.waitForFinished(5000);
                return Result::Cancelled;
            }
            waited.restart();
        }
    }
    drain();
    if (tidy.exitStatus() != QProcess::NormalExit)
        return Result::Crashed;
    exitCode = tidy.exitCode();
    // Status 2 is Tidy's signal for errors. The file is then not read, so Output stays empty while
    // the result is still Finished; the caller has to check exitCode.
    if (exitCode > 1)
        return Result::Finished;

    QFile file(work);
    if (!file.open(QIODevice::ReadOnly))
        return Result::CannotReadOutput;
    const QByteArray out = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result::CannotReadOutput;
    // The output is decoded with the same encoding that was passed for both input and output.
    const QString text = utf8 ? QString::fromUtf8(out) : Cp1252::decode(out);
    Output = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The split leaves an empty last piece after a trailing line break, and only that one is
    // dropped: "a\nb\n" gives "a", "b", "" and ends as "a", "b".
    if (!Output.isEmpty() && Output.last().isEmpty())
        Output.removeLast();
    return Result::Finished;
}
