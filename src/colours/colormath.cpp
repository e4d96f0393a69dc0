/*
 * Colour arithmetic for the colour tools, on TColor values whose red, green and blue sit in the
 * low, middle and high byte after ColorToRGB. The web-safe helpers snap each channel to a multiple
 * of 51, and GradientColor interpolates between two colours with half-even rounding.
 * ColorGridGeometry converts between cell indices, cell rectangles and points. Palettes come from
 * INI sections of colour values, and the recent colours live in registry values named "0" upward,
 * which WriteRecentColors keeps free of stale higher numbers. PaletteFileName gives a default path
 * until setPaletteFileName sets another.
 */
#include "colours/colormath.h"

#include "common/inifile.h"
#include "platform/registrystore.h"

#include <QCoreApplication>

#include <cmath>

namespace {

const QString kRecentKey = QStringLiteral("Software\\Vantreel\\Tagloom\\RecentColors");

int red(TColor c) { return c & 0xFF; }
int green(TColor c) { return (c >> 8) & 0xFF; }
int blue(TColor c) { return (c >> 16) & 0xFF; }

} // namespace

TColor ContrastColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    // Adding 128 modulo 256 flips the top bit of each channel, e.g. 200 becomes 72 and 30 becomes
    // 158.
    return RGBColor((red(c) + 128) % 256, (green(c) + 128) % 256, (blue(c) + 128) % 256);
}

bool IsWebSafe(TColor color)
{
    const TColor c = ColorToRGB(color);
    return red(c) % 51 == 0 && green(c) % 51 == 0 && blue(c) % 51 == 0;
}

int NearestWebSafeChannel(int channel)
{
    // Rounds to the nearer multiple of 51, and since 51 is odd no remainder lies halfway: 200
    // gives 153 + 51 = 204 (remainder 47), 25 gives 0, 26 gives 51, 255 stays 255.
    return channel / 51 * 51 + (channel % 51 >= 26 ? 51 : 0);
}

TColor NearestWebSafe(TColor color)
{
    const TColor c = ColorToRGB(color);
    return RGBColor(NearestWebSafeChannel(red(c)), NearestWebSafeChannel(green(c)),
                    NearestWebSafeChannel(blue(c)));
}

int RoundHalfEven(double value)
{
    // The default rounding mode rounds halves to the even neighbour.
    return int(std::nearbyint(value));
}

TColor GradientColor(TColor start, TColor end, int x, int left, int right)
{
    const TColor s = ColorToRGB(start);
    const TColor e = ColorToRGB(end);
    if (right <= left)
        return e;
    // An empty or reversed span returned `end` above, so this never divides by zero; f runs from 0
    // at left to 1 at right, e.g. red 255 to 0 over 0..10 at x = 5 gives 127.5, rounded to 128.
    const double f = double(x - left) / double(right - left);
    auto channel = [f](int a, int b) { return qBound(0, RoundHalfEven(f * (b - a) + a), 255); };
    return RGBColor(channel(red(s), red(e)), channel(green(s), green(e)), channel(blue(s), blue(e)));
}

int ColorGridGeometry::cellsPerRow(int width) const
{
    // E.g. width 300, border 5 and step 11 give 290 / 11 = 26 cells; a control narrower than one
    // cell still gets one column.
    const int m = (width - 2 * borderSize) / step();
    return qMax(1, m);
}

QRect ColorGridGeometry::cellRect(int index, int width) const
{
    const int m = cellsPerRow(width);
    const int j = index % m;
    const int i = index / m;
    const int s = step();
    // With item size 10, border 5 and space 1, index 27 at 26 per row is column 1, row 1, spanning
    // 17..26 on both axes.
    return QRect(QPoint(borderSize + s * j + space, borderSize + s * i + space),
                 QPoint(borderSize + s * (j + 1) - space, borderSize + s * (i + 1) - space));
}

bool ColorGridGeometry::cellAt(int x, int y, int width, int &column, int &row) const
{
    x -= borderSize;
    y -= borderSize;
    // Points on the border's inner edge or outside it hit no cell.
    if (x <= 0 || y <= 0)
        return false;
    column = x / step();
    row = y / step();
    // A point right of the last column would otherwise count as a cell of the next row.
    return column < cellsPerRow(width);
}

int ColorGridGeometry::hitTest(int x, int y, int width, int count) const
{
    int column = 0;
    int row = 0;
    if (!cellAt(x, y, width, column, row))
        return -1;
    // Row-major index; the count check rejects empty slots after the last colour, including whole
    // rows below it.
    const int index = row * cellsPerRow(width) + column;
    return index >= 0 && index < count ? index : -1;
}

TColor ParsePaletteValue(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 value = 0;
    if (t.startsWith(u'$'))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Parse failures, negative numbers and values beyond 24 bits all become 0.
    if (!ok || value < 0 || value > 0xFFFFFF)
        return 0;
    return TColor(value);
}

QList<ColorPalette> LoadPalettes(const QString &fileName)
{
    IniFile ini(fileName);
    QList<ColorPalette> palettes;
    if (!ini.load())
        return palettes;
    for (const QString &section : ini.sections()) {
        ColorPalette p{section, {}};
        // Every line counts, in file order, even where two keys share a name.
        for (const QString &value : ini.values(section))
            p.colors.append(ParsePaletteValue(value));
        palettes.append(p);
    }
    return palettes;
}

QList<TColor> ReadRecentColors()
{
    RegistryStore &reg = RegistryStore::instance();
    QList<TColor> colors;
    if (!reg.keyExists(Hive::CurrentUser, kRecentKey))
        return colors;
    // Reading stops at the first missing number, so a gap ends the list.
    for (int i = 0; i < kMaxRecentColors; ++i) {
        const std::optional<quint32> v =
            reg.readDWord(Hive::CurrentUser, kRecentKey, QString::number(i));
        if (!v)
            break;
        colors.append(TColor(*v));
    }
    return colors;
}

void WriteRecentColors(const QList<TColor> &colors)
{
    RegistryStore &reg = RegistryStore::instance();
    reg.update(Hive::CurrentUser, [&colors](HiveData &hive) {
        hive.createKey(kRecentKey);
        for (int i = 0; i < colors.size(); ++i)
            hive.setValue(kRecentKey, RegValue{QString::number(i), RegValue::DWord, {}, quint32(colors[i])});
        // Values beyond the list would come back as recent colours next time.
        for (const RegValue &v : hive.values(kRecentKey)) {
            bool isNumber = false;
            // Only values with numeric names are candidates; others stay in place.
            const int n = v.name.toInt(&isNumber);
            if (isNumber && n >= colors.size())
                hive.deleteValue(kRecentKey, v.name);
        }
        return true;
    });
}

QList<TColor> AddRecentColor(QList<TColor> colors, TColor color)
{
    // A colour already present leaves the list unchanged, order included.
    if (colors.contains(color))
        return colors;
    // The front holds the oldest entry.
    while (colors.size() >= kMaxRecentColors)
        colors.removeFirst();
    colors.append(color);
    return colors;
}

namespace {
QString &paletteFile()
{
    static QString name;
    return name;
}
} // namespace

QString PaletteFileName()
{
    // An empty name, also one set through setPaletteFileName, selects the default path under the
    // program folder.
    if (paletteFile().isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../data/palettes.tld");
    return paletteFile();
}

void setPaletteFileName(const QString &fileName)
{
    paletteFile() = fileName;
}
