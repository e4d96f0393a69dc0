// Writes the binary HTML database files from their readable sources.
//   tldgen tags SOURCE OUTPUT
//   tldgen attributes SOURCE OUTPUT
#include "authoring/tldformat.h"
#include "common/error.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tldgen tags|attributes SOURCE OUTPUT\n");
        return 2;
    }
    const QByteArray kind = argv[1];
    QFile in(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tldgen: cannot read %s\n", argv[2]);
        return 1;
    }
    const QString text = QString::fromUtf8(in.readAll());
    QByteArray out;
    try {
        if (kind == "tags") {
            for (const TagSource &t : parseTagSource(text))
                out += tagRecord(t);
        } else if (kind == "attributes") {
            for (const AttributeSource &a : parseAttributeSource(text))
                out += attributeRecord(a);
        } else {
            std::fprintf(stderr, "tldgen: unknown kind %s\n", kind.constData());
            return 2;
        }
    } catch (const TLError &e) {
        std::fprintf(stderr, "tldgen: %s: %s\n", argv[2], qPrintable(e.message()));
        return 1;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "tldgen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
