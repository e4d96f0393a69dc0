// Reading INI files of many sections, as a damaged or generated list or an
// older project file can hold them; run by hand:
//   cmake --build <build> --target bench_inifile && <build>/bench/bench_inifile
#include "common/inifile.h"
#include "projects/project.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main()
{
    QByteArray sections;
    for (int n = 0; sections.size() < 1024 * 1024; ++n)
        sections += '[' + QByteArray::number(n) + "]\r\n";

    QElapsedTimer t;
    t.start();
    IniFile ini;
    ini.loadFromBytes(sections);
    std::printf("1 MB of [n] lines (%lld sections): %lld ms\n",
                static_cast<long long>(ini.sections().size()), static_cast<long long>(t.elapsed()));

    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/old.tlp");
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write("[Project]\r\nName=Alt\r\n[Files]\r\n");
    for (int n = 0; n < 20000; ++n)
        f.write("File" + QByteArray::number(n) + "=seiten/seite" + QByteArray::number(n) + ".html\r\n");
    f.write(sections);
    f.close();
    t.restart();
    const TTLProject p = ReadProjectFile(name);
    std::printf("older project file, 20,000 files and the sections above: %lld ms (%lld files)\n",
                static_cast<long long>(t.elapsed()), static_cast<long long>(p.Files.size()));
    return 0;
}
