// The colour picker's palette file: any file loads; every palette is a section
// of the file with one colour per line of it, each a colour the picker can show.
#include "colours/colormath.h"
#include "common/inifile.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString file = FuzzScratch(QStringLiteral("palettes.tld"));
    if (!FuzzWrite(file, bytes))
        return 0;
    const QList<ColorPalette> palettes = LoadPalettes(file);
    IniFile ini(file);
    FUZZ_CHECK(ini.load());
    const QStringList sections = ini.sections();
    FUZZ_CHECK(palettes.size() == sections.size());
    for (qsizetype i = 0; i < palettes.size(); ++i) {
        FUZZ_CHECK(palettes[i].name == sections[i]);
        const QStringList values = ini.values(sections[i]);
        FUZZ_CHECK(palettes[i].colors.size() == values.size());
        for (qsizetype k = 0; k < values.size(); ++k) {
            const TColor c = palettes[i].colors[k];
            FUZZ_CHECK(c >= 0 && c <= 0xFFFFFF);
            FUZZ_CHECK(c == ParsePaletteValue(values[k]));
        }
    }

    // The value parser alone, on the input as one value: a colour it reads
    // comes back from its decimal and hexadecimal forms.
    const TColor c = ParsePaletteValue(QString::fromUtf8(bytes));
    FUZZ_CHECK(c >= 0 && c <= 0xFFFFFF);
    if (c != 0) {
        FUZZ_CHECK(ParsePaletteValue(QString::number(c)) == c);
        FUZZ_CHECK(ParsePaletteValue(u'$' + QString::number(c, 16)) == c);
        FUZZ_CHECK(ParsePaletteValue(QStringLiteral(" 0X") + QString::number(c, 16).toUpper()) == c);
    }
    return 0;
}
