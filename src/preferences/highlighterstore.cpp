/*
 * Fills and saves the global HighlighterColors sets, one per highlighter table entry.
 * LoadHighlighterFiles clears every set and reads the installation's colour files.
 * ReadHighlighterColors then overlays the per-element values stored under the user's registry key,
 * and WriteHighlighterColors stores the sets back under that key. Each element's key is built by
 * highlighterElementKey.
 */
#include "preferences/highlighterstore.h"

#include "common/config.h"
#include "common/highlightercolors.h"
#include "common/inifile.h"
#include "platform/registrystore.h"

namespace {

const QString kHighlightersKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Editor\\Highlighters");

// The registry's order of the entries.
const int kRegistryOrder[] = {1, 2, 3, 4, 7, 5, 6, 0};

// The order in which the colour files are read: html, js, vbs, php, perl, xml, css.
const int kFileOrder[] = {1, 2, 3, 6, 5, 7, 4};

} // namespace

QString highlighterElementKey(int entry, const QString &element)
{
    // Joins the base key, the entry's registryName and the element name with backslashes.
    return kHighlightersKey + u'\\' + QString::fromUtf16(HighlighterTable[entry].registryName)
        + u'\\' + element;
}

void LoadHighlighterFiles(const QString &folder)
{
    // Clearing first means an element missing from the files does not keep an older value. An
    // entry whose file is missing or fails to load stays empty.
    for (HighlighterColorSet &set : HighlighterColors)
        set.clear();
    // Entry 0 is not in this list, so its set holds only the marker inserted below.
    for (const int entry : kFileOrder) {
        IniFile file(folder + QString::fromUtf16(HighlighterTable[entry].colorFile));
        if (file.load())
            ReadHighlighterColorFile(file, entry, HighlighterColors[entry]);
    }
    // The marker of embedded blocks: yellow and bold unless the user says otherwise.
    HighlighterColors[0].insert(QStringLiteral("Markierung"),
                                HighlighterAttr{clNone, RGBColor(255, 255, 0), hsBold});
}

void ReadHighlighterColors()
{
    RegistryStore &reg = RegistryStore::instance();
    for (const int entry : kRegistryOrder) {
        const HighlighterLanguage *language = HighlighterLanguageOfEntry(entry);
        for (const HighlighterElement &e : language->elements) {
            const QString key = highlighterElementKey(entry, e.name);
            // Elements without a registry key keep what the files gave them.
            if (!reg.keyExists(Hive::CurrentUser, key))
                continue;
            // Starts from the file's value, or a default attribute when the file had none, and
            // replaces only the values the key holds.
            HighlighterAttr attr = HighlighterColors[entry].value(e.name);
            if (auto v = reg.readDWord(Hive::CurrentUser, key, QStringLiteral("Foreground")))
                attr.foreground = TColor(*v);
            if (auto v = reg.readDWord(Hive::CurrentUser, key, QStringLiteral("Background")))
                attr.background = TColor(*v);
            if (auto v = reg.readDWord(Hive::CurrentUser, key, QStringLiteral("Style")))
                attr.style = int(*v);
            HighlighterColors[entry].insert(e.name, attr);
        }
    }
}

bool WriteHighlighterColors()
{
    // Returns whatever RegistryStore::update returns for the edits made in the lambda.
    return RegistryStore::instance().update(Hive::CurrentUser, [](HiveData &hive) {
        for (const int entry : kRegistryOrder) {
            const HighlighterLanguage *language = HighlighterLanguageOfEntry(entry);
            for (const HighlighterElement &e : language->elements) {
                // Elements with no entry in the set are not written, so no key is created for
                // them.
                if (!HighlighterColors[entry].contains(e.name))
                    continue;
                const HighlighterAttr attr = HighlighterColors[entry].value(e.name);
                const QString key = highlighterElementKey(entry, e.name);
                hive.createKey(key);
                // For each stored element, all three values are written as DWords.
                const auto put = [&](const char *name, TColor value) {
                    RegValue v;
                    v.name = QLatin1String(name);
                    v.type = RegValue::DWord;
                    v.dword = quint32(value);
                    hive.setValue(key, v);
                };
                put("Background", attr.background);
                put("Foreground", attr.foreground);
                put("Style", attr.style);
            }
        }
        return true;
    });
}
