/*
 * Writes the preview copy of a document that has no file name. It keeps a process-wide list, held
 * in a function-local static, of every file written this way, so that RemoveWrittenPreviewFiles
 * deletes those files and nothing else in the folder.
 */
#include "preview/previewfile.h"

#include "common/error.h"
#include "common/safewrite.h"

#include <QDir>
#include <QFile>

namespace {

QStringList &written()
{
    static QStringList files;
    return files;
}

} // namespace

QString PreviewFilePath(const QString &previewFolder, const QString &caption)
{
    QString name = caption;
    // The caption "a/b\c" gives "a_b_c.html". ".." and "." become "_".
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    if (name == QStringLiteral("..") || name == QStringLiteral("."))
        name = u'_';
    return previewFolder + name + QStringLiteral(".html");
}

QString WritePreviewFile(const QString &previewFolder, const QString &caption, const QString &text)
{
    const QString path = PreviewFilePath(previewFolder, caption);
    QString crlf = text;
    // CR LF goes to LF first so it is not doubled: "a\rb\r\nc" ends as "a\r\nb\r\nc".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(u'\r', u'\n');
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QDir().mkpath(previewFolder);
    if (!SafeWriteFile(path, crlf.toUtf8()))
        throw TLError(QStringLiteral("Die Vorschaudatei \"%1\" konnte nicht geschrieben werden.")
                          .arg(QDir::toNativeSeparators(path)));
    const QString absolute = QDir::cleanPath(QDir(previewFolder).absoluteFilePath(path));
    if (!written().contains(absolute))
        written().append(absolute);
    return path;
}

void RemoveWrittenPreviewFiles()
{
    for (const QString &f : std::as_const(written()))
        QFile::remove(f);
    written().clear();
}

QStringList WrittenPreviewFiles()
{
    return written();
}
