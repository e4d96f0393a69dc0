// Writes the help page "Liste der Tastaturkürzel" from the command tables.
//   shortcutpage OUTPUT_FILE
#include "app/ui/shortcutlist.h"

#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shortcutpage OUTPUT_FILE\n");
        return 2;
    }
    const QByteArray page = ShortcutListPage();
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit()) {
        std::fprintf(stderr, "shortcutpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
