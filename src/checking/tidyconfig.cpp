/*
 * Keeps the user's HTML Tidy settings in one global record, loads them from and saves them to the
 * registry store, and writes them out as a Tidy configuration file. kValues maps each registry
 * value name to a member pointer. ReadTidyConfig and WriteTidyConfig walk this table and use
 * std::visit to handle each member by its type. TidyConfigLines turns the record into option
 * lines, emitting mostly the options that differ from the record's defaults. WriteTidyConfigFile
 * saves those lines to disk.
 */
#include "checking/tidyconfig.h"

#include "common/safewrite.h"
#include "platform/registrystore.h"

#include <variant>

// Starts with the record's defaults. ReadTidyConfig overwrites only the fields that have a stored
// value.
TTidyConfig TidyConfig;

namespace {

using Field = std::variant<bool TTidyConfig::*, quint8 TTidyConfig::*, quint16 TTidyConfig::*,
                           QString TTidyConfig::*>;

struct TidyValue {
    const char16_t *name;
    Field field;
    // For an 8-bit choice, a stored number above this is ignored. charencoding's 6 is the last
    // index of the seven TidyCharEncodings.
    int max = 0;   // largest valid value of an 8-bit choice
};

// The member name is stringized into a UTF-16 literal, so each registry value is named exactly
// like its field; TV(clean) becomes {u"clean", &TTidyConfig::clean}.
#define TV(f) {u## #f, &TTidyConfig::f}
// The registry values in the record's declared order.
const TidyValue kValues[] = {
    TV(breakbeforebr), TV(enablewrap), TV(wrapasp), TV(wrapphp), TV(wrapattributes),
    TV(wrapjste), TV(wrapscripts), TV(tagsuppercase), TV(attributesuppercase), TV(linewidth),
    {u"indent", &TTidyConfig::indent, 2}, TV(indentwidth), TV(tabwidth), TV(indentattributes),
    TV(dropemptyparas), TV(dropoptionalclosings), TV(joinclasses), TV(joinstyles),
    TV(fixbackslash), TV(fixbaduri), TV(fixbadcomments), TV(stripwordxp), TV(encloseblocks),
    TV(enclosebody), TV(replacecolors), TV(clean), TV(dropfonttags), TV(quotenbsp), TV(quoteamp),
    TV(numericentities), TV(attrlistslowercase), TV(logicalemphasis), TV(keepwhitespaces),
    {u"charencoding", &TTidyConfig::charencoding, 6}, TV(doctype), TV(inputxml), TV(xmlprocins),
    TV(outputxml), TV(outputxhtml), TV(newblockleveltags), TV(newinlinetags), TV(newemptytags),
    TV(newpretags), {u"todo", &TTidyConfig::todo, 2},
};
#undef TV
// Adding or removing an entry breaks the build until this count is changed as well.
static_assert(std::size(kValues) == 44);

// A text from the registry or a dialog must stay on its configuration line.
QString oneLine(const QString &text)
{
    // CR and LF become spaces and the ends are trimmed, so " a\r\nb " becomes "a  b".
    QString out = text;
    for (QChar &c : out)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return out.trimmed();
}

} // namespace

void ResetTidyConfig()
{
    TidyConfig = TTidyConfig();
}

void ReadTidyConfig()
{
    RegistryStore &store = RegistryStore::instance();
    // With no key, the current values stay as they are; they are not reset to defaults.
    if (!store.keyExists(Hive::CurrentUser, kTidyKey))
        return;
    HiveData hive;
    // The callback only copies a snapshot of the hive, so the loop below reads from a copy.
    store.update(Hive::CurrentUser, [&](HiveData &d) {
        hive = d;
        return false;
    });
    for (const TidyValue &v : kValues) {
        const RegValue *value = hive.value(kTidyKey, QString::fromUtf16(v.name));
        if (!value)
            continue;
        // A string value is read as a number after trimming, and ok is false when it does not
        // parse. A DWORD is always taken as a number.
        const bool isText = value->type == RegValue::String;
        bool ok = !isText;
        const qint64 number = isText ? value->text.trimmed().toLongLong(&ok) : qint64(value->dword);
        std::visit([&](auto member) {
            using T = std::remove_reference_t<decltype(TidyConfig.*member)>;
            if constexpr (std::is_same_v<T, QString>) {
                // Text fields take only string values; a DWORD stored under a text name is
                // ignored.
                if (isText)
                    TidyConfig.*member = value->text;
            } else if (ok) {
                if constexpr (std::is_same_v<T, bool>)
                    TidyConfig.*member = number != 0;
                else if constexpr (std::is_same_v<T, quint8>) {
                    // An out-of-range choice keeps the previous value; for example, indent = 3 is
                    // skipped.
                    if (number >= 0 && number <= v.max)
                        TidyConfig.*member = T(number);
                } else {
                    // 16-bit fields are clamped, not rejected: 70000 becomes 65535 and -5 becomes
                    // 0.
                    TidyConfig.*member = T(qBound(qint64(0), number, qint64(0xFFFF)));
                }
            }
        }, v.field);
    }
}

bool WriteTidyConfig()
{
    return RegistryStore::instance().update(Hive::CurrentUser, [](HiveData &d) {
        // The key is created before the values, then every table entry is written: text as String,
        // and bools and numbers widened to DWord.
        d.createKey(kTidyKey);
        for (const TidyValue &v : kValues) {
            const QString name = QString::fromUtf16(v.name);
            std::visit([&](auto member) {
                using T = std::remove_reference_t<decltype(TidyConfig.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    d.setValue(kTidyKey, RegValue{name, RegValue::String, TidyConfig.*member, 0});
                else
                    d.setValue(kTidyKey, RegValue{name, RegValue::DWord, {}, quint32(TidyConfig.*member)});
            }, v.field);
        }
        // The callback always reports a change, so the result is whatever the store's update
        // returns.
        return true;
    });
}

QStringList TidyConfigLines(const TTidyConfig &c)
{
    QStringList lines = {
        QStringLiteral("// Configuration file for HTML Tidy"),
        QStringLiteral("// Visit https://www.html-tidy.org/ for more information"),
        QStringLiteral("// Generated with Tagloom [https://www.tagloom.org/]"),
        QString(),
    };
    // A line is added only when its condition holds, so options left at their usual value produce
    // no line at all.
    auto flag = [&](bool when, const char *line) {
        if (when)
            lines << QLatin1String(line);
    };
    auto text = [&](const char *option, const QString &value) {
        const QString v = oneLine(value);
        // Empty text, including text that is empty after oneLine, writes no option.
        if (!v.isEmpty())
            lines << QLatin1String(option) + u": " + v;
    };
    flag(c.breakbeforebr, "break-before-br: yes");
    // The wrap sub-options appear only when wrapping is on; otherwise "wrap: 0" alone is written.
    if (c.enablewrap) {
        lines << QStringLiteral("wrap: %1").arg(c.linewidth);
        flag(c.wrapasp, "wrap-asp: yes");
        flag(c.wrapjste, "wrap-jste: yes");
        flag(c.wrapscripts, "wrap-script-literals: yes");
        flag(c.wrapattributes, "wrap-attributes: yes");
        flag(c.wrapphp, "wrap-php: yes");
    } else {
        lines << QStringLiteral("wrap: 0");
    }
    flag(c.tagsuppercase, "uppercase-tags: yes");
    flag(c.attributesuppercase, "uppercase-attributes: yes");
    // indent 0 (automatic) writes neither line.
    flag(c.indent == 1, "indent: yes");
    flag(c.indent == 2, "indent: no");
    flag(c.indentattributes, "indent-attributes: yes");
    // Widths equal to 2 are left out.
    if (c.indentwidth != 2)
        lines << QStringLiteral("indent-spaces: %1").arg(c.indentwidth);
    if (c.tabwidth != 2)
        lines << QStringLiteral("tab-size: %1").arg(c.tabwidth);
    flag(!c.dropemptyparas, "drop-empty-paras: no");
    // This Tidy calls "hide-endtags" by its newer name.
    flag(c.dropoptionalclosings, "omit-optional-tags: yes");
    flag(!c.joinstyles, "join-styles: no");
    flag(c.joinclasses, "join-classes: yes");
    flag(!c.fixbackslash, "fix-backslash: no");
    flag(!c.fixbadcomments, "fix-bad-comments: no");
    flag(!c.fixbaduri, "fix-uri: no");
    flag(c.stripwordxp, "word-2000: yes");
    flag(c.encloseblocks, "enclose-block-text: yes");
    flag(c.enclosebody, "enclose-text: yes");
    flag(c.replacecolors, "replace-color: yes");
    flag(c.clean, "clean: yes");
    // "drop-font-tags" is gone from this Tidy ("clean" covers FONT and CENTER).
    flag(!c.quotenbsp, "quote-nbsp: no");
    flag(!c.quoteamp, "quote-ampersand: no");
    flag(c.numericentities, "numeric-entities: yes");
    flag(!c.attrlistslowercase, "lower-literals: no");
    flag(c.logicalemphasis, "logical-emphasis: yes");
    flag(c.keepwhitespaces, "literal-attributes: yes");
    // Index 0 writes nothing, and so does an index past the list; for example, 3 gives
    // "char-encoding: utf8".
    if (c.charencoding != 0 && c.charencoding < TidyCharEncodings.size())
        lines << u"char-encoding: " + TidyCharEncodings[c.charencoding];
    if (c.doctype != u"auto")
        text("doctype", c.doctype);
    flag(c.inputxml, "input-xml: yes");
    flag(c.xmlprocins, "assume-xml-procins: yes");
    flag(c.outputxml, "output-xml: yes");
    flag(c.outputxhtml, "output-xhtml: yes");
    text("new-blocklevel-tags", c.newblockleveltags);
    text("new-inline-tags", c.newinlinetags);
    text("new-pre-tags", c.newpretags);
    text("new-empty-tags", c.newemptytags);
    return lines;
}

bool WriteTidyConfigFile(const QString &path, const TTidyConfig &config)
{
    const QStringList lines = TidyConfigLines(config);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return SafeWriteFile(path, bytes);
}
