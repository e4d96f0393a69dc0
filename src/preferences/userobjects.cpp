/*
 * Keeps each user object as two files in one folder: a .tlo with the object's text and a .obj INI
 * file of the same base name whose Object section holds the quoted Name, Description and Icon.
 * Listing reads the pairs, adding creates a pair named after the object, updating rewrites a pair
 * in place, loading reads one back and deleting removes both. Failures are shown through a Dialogs
 * error message.
 */
#include "preferences/userobjects.h"

#include "common/cp1252.h"
#include "common/dialogs.h"
#include "common/inifile.h"
#include "common/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Object");

QString objFileOf(const QString &tloPath)
{
    // Swaps the last four characters for ".obj": "objects/Form.tlo" gives "objects/Form.obj".
    return tloPath.left(tloPath.size() - 4) + QStringLiteral(".obj");
}

void failed(Dialogs &dialogs, const char16_t *text)
{
    dialogs.message(QStringLiteral("Tagloom"), QString::fromUtf16(text), DlgIcon::Error, DlgButton::Ok);
}

bool writeDescription(const QString &objPath, const TUserObject &object)
{
    IniFile ini(objPath);
    // An existing .obj is loaded first so keys beyond these three survive; if it will not load,
    // nothing is written.
    if (QFileInfo::exists(objPath) && !ini.load())
        return false;
    ini.writeString(kSection, QStringLiteral("Name"), quoteObjectValue(object.Name));
    ini.writeString(kSection, QStringLiteral("Description"), quoteObjectValue(object.Description));
    ini.writeString(kSection, QStringLiteral("Icon"), quoteObjectValue(object.Icon));
    return SafeWriteFile(objPath, ini.toBytes());
}

} // namespace

QString quoteObjectValue(const QString &value)
{
    // Bob's becomes 'Bob''s'; unquoteObjectValue reverses it.
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

QString unquoteObjectValue(const QString &value)
{
    // A lone "'" or an unwrapped value comes back unchanged.
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\'')) {
        QString v = value.mid(1, value.size() - 2);
        v.replace(QStringLiteral("''"), QStringLiteral("'"));
        return v;
    }
    return value;
}

QList<TUserObject> ReadUserObjects(const QString &folder)
{
    QList<TUserObject> objects;
    const QDir dir(folder);
    // Sorted by name; a .tlo whose .obj is missing or unloadable is skipped, and a missing Name
    // falls back to the .tlo base name.
    const QStringList files = dir.entryList({QStringLiteral("*.tlo")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        const QString path = dir.filePath(f);
        IniFile ini(objFileOf(path));
        if (!QFileInfo::exists(ini.fileName()) || !ini.load())
            continue;
        TUserObject o;
        o.FileName = path;
        o.Name = unquoteObjectValue(ini.readString(kSection, QStringLiteral("Name"),
                                                   QFileInfo(f).completeBaseName()));
        o.Description = unquoteObjectValue(ini.readString(kSection, QStringLiteral("Description")));
        o.Icon = unquoteObjectValue(ini.readString(kSection, QStringLiteral("Icon")));
        objects.append(o);
    }
    return objects;
}

QString UserObjectFileBase(const QString &name)
{
    // Control characters and reserved characters become underscores, then leading dots and spaces
    // go: "../My:Form. " gives "_My_Form". An empty result makes AddUserObject fail.
    QString base;
    for (const QChar c : name) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            base += u'_';
        else
            base += c;
    }
    // No hidden file, no "." or "..", no name a file system trims.
    while (base.startsWith(u'.') || base.startsWith(u' '))
        base.remove(0, 1);
    base = base.left(200);
    // A file name holds 255 bytes, ".tlo" included; a surrogate pair stays whole.
    while (base.toUtf8().size() > 251 || (!base.isEmpty() && base.back().isHighSurrogate()))
        base.chop(1);
    while (base.endsWith(u'.') || base.endsWith(u' '))
        base.chop(1);
    return base;
}

bool AddUserObject(const QString &folder, const TUserObject &object, const QString &text,
                   Dialogs &dialogs)
{
    const QString base = UserObjectFileBase(object.Name);
    if (base.isEmpty()) {
        failed(dialogs, u"Das Objekt konnte nicht erzeugt werden!");
        return false;
    }
    const QString tlo = QDir(folder).filePath(base + QStringLiteral(".tlo"));
    // An existing .tlo or .obj of that base name is overwritten only if the user agrees.
    if ((QFileInfo::exists(tlo) || QFileInfo::exists(objFileOf(tlo)))
        && !dialogs.question(QStringLiteral("Tagloom"),
                             QStringLiteral("Ein Objekt mit dem Dateinamen \"%1\" existiert bereits. "
                                            "Wollen sie es überschreiben?")
                                 .arg(base + QStringLiteral(".tlo")))) {
        return false;
    }
    // Removed first so writeDescription starts empty instead of keeping the replaced object's
    // other keys.
    QFile::remove(objFileOf(tlo));
    if (!QDir().mkpath(folder) || !SafeWriteFile(tlo, text.toUtf8())
        || !writeDescription(objFileOf(tlo), object)) {
        failed(dialogs, u"Das Objekt konnte nicht erzeugt werden!");
        return false;
    }
    return true;
}

bool UpdateUserObject(const TUserObject &existing, const TUserObject &changed, const QString &text,
                      Dialogs &dialogs)
{
    if (!SafeWriteFile(existing.FileName, text.toUtf8())
        || !writeDescription(objFileOf(existing.FileName), changed)) {
        failed(dialogs, u"Das Objekt konnte nicht erzeugt werden!");
        return false;
    }
    return true;
}

bool LoadUserObject(const TUserObject &object, TUserObject &loaded, QString &text, Dialogs &dialogs)
{
    IniFile ini(objFileOf(object.FileName));
    QFile file(object.FileName);
    // Both files must exist and open; a missing Name reads as empty here, not as the file name.
    if (!QFileInfo::exists(ini.fileName()) || !ini.load() || !file.open(QIODevice::ReadOnly)) {
        failed(dialogs, u"Das Objekt konnte nicht geladen werden!");
        return false;
    }
    loaded = object;
    loaded.Name = unquoteObjectValue(ini.readString(kSection, QStringLiteral("Name")));
    loaded.Description = unquoteObjectValue(ini.readString(kSection, QStringLiteral("Description")));
    loaded.Icon = unquoteObjectValue(ini.readString(kSection, QStringLiteral("Icon")));
    text = Cp1252::decodeField(file.readAll());
    return true;
}

bool DeleteUserObject(const TUserObject &object, Dialogs &dialogs)
{
    const QString obj = objFileOf(object.FileName);
    // A file already gone counts as deleted; if the .tlo cannot be removed, the .obj is not tried.
    const bool ok = (!QFileInfo::exists(object.FileName) || QFile::remove(object.FileName))
        && (!QFileInfo::exists(obj) || QFile::remove(obj));
    if (!ok)
        failed(dialogs, u"Das Objekt konnte nicht gelöscht werden!");
    return ok;
}
