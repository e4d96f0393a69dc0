/*
 * Reads the tips file, formats a tip for display and keeps the position of the next tip in the
 * registry. LoadTips decodes the file with Cp1252::decodeField and splits it into lines.
 * TakeTipIndex reads and advances the stored position, and the remaining functions make texts for
 * the dialog.
 */
#include "info/tips.h"

#include "common/cp1252.h"
#include "platform/registrystore.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QString kRoot = QStringLiteral("Software\\Vantreel\\Tagloom");
const QString kValue = QStringLiteral("AktTipOfDay");

} // namespace

std::optional<QStringList> LoadTips(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = Cp1252::decodeField(file.readAll());
    // CR LF is replaced before lone CR; in the other order, each CR LF would become two breaks and
    // leave an empty tip between them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return QStringList();
    // A final line break ends the last line; it does not start another tip.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

QString TipText(const QString &line)
{
    // In the regex source, four backslashes match two literal backslashes, followed by N or n.
    static const QRegularExpression marker(QStringLiteral(R"(\\\\[Nn])"));
    QString text = line;
    return text.replace(marker, QStringLiteral("\r\n"));
}

int WrapTipIndex(int index, int count)
{
    // For count 5, index 5 becomes 0 and -1 becomes 4. For count 0, qMax keeps the result at 0.
    if (index > count - 1)
        index = 0;
    if (index < 0)
        index = count - 1;
    return qMax(0, index);
}

QString TipCaption(int index)
{
    return QStringLiteral("Wußten sie schon...?  Tip #") + QString::number(index + 1);
}

QString NoTipsText()
{
    return QStringLiteral("Zu Tagloom sind leider keine Tips vorhanden: die Datei mit den Tips ist leer.");
}

int TakeTipIndex(int count)
{
    RegistryStore &reg = RegistryStore::instance();
    const std::optional<quint32> stored = reg.readDWord(Hive::CurrentUser, kRoot, kValue);
    int index = stored ? qint32(*stored) : 0;
    // A value from a longer file, or a damaged one, starts again at the first tip.
    if (index < 0 || index > count - 1)
        index = 0;
    // For count 3 and a stored 2, tip 2 is shown and 0 is stored for the next opening.
    int next = index + 1;
    if (next > count - 1)
        next = 0;
    // The position is written only when the settings root key already exists.
    if (reg.keyExists(Hive::CurrentUser, kRoot))
        reg.writeDWord(Hive::CurrentUser, kRoot, kValue, quint32(next));
    return index;
}
