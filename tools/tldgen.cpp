// Writes the binary HTML database files from their readable sources, after
// checking that the two tables agree; any fault stops the build.
//   tldgen TAG_SOURCE ATTRIBUTE_SOURCE OUTPUT_FOLDER
// writes OUTPUT_FOLDER/htmltags.tld and OUTPUT_FOLDER/attributes.tld.
#include "authoring/tldformat.h"
#include "common/error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

QString readSource(const char *path)
{
    // Errors name the path as QFile holds it, converted from the local 8-bit encoding.
    QFile in(QString::fromLocal8Bit(path));
    if (!in.open(QIODevice::ReadOnly))
        throw TLError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.")
                          .arg(in.fileName()));
    return QString::fromUtf8(in.readAll());
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The target is replaced only on a successful commit, so a failed run keeps the older file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TLError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tldgen TAG_SOURCE ATTRIBUTE_SOURCE OUTPUT_FOLDER\n");
        return 2;
    }
    // stage names the source to blame when TLError is thrown, following each step below.
    const char *stage = argv[1];
    try {
        const QList<TagSource> tags = parseTagSource(readSource(argv[1]));
        stage = argv[2];
        const QList<AttributeSource> attributes = parseAttributeSource(readSource(argv[2]));
        // Disagreement between the two tables is reported under the tag source.
        stage = argv[1];
        checkHtmlDatabase(tags, attributes);

        QByteArray tagBytes;
        // Records are concatenated in source order, with nothing between them.
        for (const TagSource &t : tags)
            tagBytes += tagRecord(t);
        stage = argv[2];
        QByteArray attributeBytes;
        for (const AttributeSource &a : attributes)
            attributeBytes += attributeRecord(a);

        stage = argv[3];
        const QString folder = QString::fromLocal8Bit(argv[3]);
        // Both files are written only after both record arrays are built; if the second write
        // fails, the first file is already replaced.
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/htmltags.tld"), tagBytes);
        writeFile(folder + QStringLiteral("/attributes.tld"), attributeBytes);
    } catch (const TLError &e) {
        // Prints the blamed path and the message, then exits with 1; a wrong argument count gives
        // 2, success 0.
        std::fprintf(stderr, "tldgen: %s: %s\n", stage, qPrintable(e.message()));
        return 1;
    }
    return 0;
}
