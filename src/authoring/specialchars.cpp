#include "authoring/specialchars.h"

#include "common/inifile.h"

SpecialChar ParseSpecialChar(QStringView value)
{
    // Each field ends at the next "|"; once there is none, every further field
    // is what is left. The code takes the rest in any case.
    QStringView rest = value;
    auto next = [&rest]() {
        const qsizetype bar = rest.indexOf(u'|');
        if (bar < 0)
            return rest.toString();
        const QString field = rest.left(bar).toString();
        rest = rest.sliced(bar + 1);
        return field;
    };
    SpecialChar entry;
    entry.description = next();
    entry.display = next();
    entry.named = next();
    entry.code = rest.toString();
    return entry;
}

QString EntityInsertText(const SpecialChar &entry, bool unicode)
{
    if (unicode)
        return u"&#" + entry.code + u';';
    return entry.named;
}

QString SpecialCharFileName(const QString &programFolder)
{
    return programFolder + u"../data/sonderzeichen.tld";
}

QStringList SpecialCharGroups(const IniFile &file)
{
    return file.sections();
}

QStringList SpecialCharGroupEntries(const IniFile &file, const QString &group)
{
    return file.values(group);
}
