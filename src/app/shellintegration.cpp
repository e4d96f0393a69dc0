/*
 * Associates the editor with file types in the ClassesRoot hive of the registry store, keeps a
 * view-source editor entry in the LocalMachine hive, and writes an XDG desktop entry plus a MIME
 * package. RegisterFileTypes walks the type table: each type whose config flag is on gets an edit
 * verb, each one that is off loses it, and .tlp projects always get the open verb and an icon. It
 * ends with WriteDesktopIntegration, whose MimeType list comes from the same flags, so both views
 * stay in step. Files and the MIME cache are touched only when their content changes.
 */
#include "app/shellintegration.h"

#include "common/config.h"
#include "common/safewrite.h"
#include "platform/registrystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The verb key used whenever a menu text is given; unregistering removes only this verb and
// nothing else of a type.
const QString kEditVerb = QStringLiteral("edit with tagloom");
const QString kViewSourceParent = QStringLiteral("Software\\Microsoft\\Internet Explorer");
const QString kViewSourceKey = QStringLiteral("View Source Editor\\Editor Name");
const QString kProjectMime = QStringLiteral("application/x-tagloom-project");
const QString kIncludeMime = QStringLiteral("text/x-tagloom-include");

// One file type: the config flag that switches it, its comma-separated extensions, the ProgID used
// when the extension has none, and the description for a new ProgID.
struct FileType {
    bool TTLAppConfiguration::*setting;
    const char16_t *extensions;
    const char16_t *progId;
    const char16_t *description;
    const char16_t *mimeTypes; // what the desktop entry offers to open
};

// Both HTML rows name text/html; the desktop entry lists it once.
const FileType kFileTypes[] = {
    {&TTLAppConfiguration::ShellHTML, u"html,htm", u"htmlfile", u"HTML Dokument", u"text/html"},
    {&TTLAppConfiguration::ShellDHTML, u"shtml,dhtml", u"dhtmlfile", u"DHTML Dokument",
     u"text/html"},
    {&TTLAppConfiguration::ShellJS, u"js", u"jsscript", u"JavaScript",
     u"application/javascript;text/javascript"},
    {&TTLAppConfiguration::ShellVBS, u"vbs,vs", u"vbscript", u"VisualBasic Script",
     u"text/vbscript"},
    {&TTLAppConfiguration::ShellPHP, u"php,php3,phtml", u"phpfile", u"PHP Code",
     u"application/x-php"},
    {&TTLAppConfiguration::ShellCSS, u"css", u"cssfile", u"CSS Stylesheet", u"text/css"},
    {&TTLAppConfiguration::ShellPerl, u"pl,cgi,pm,cf", u"perlfile", u"Perl Quellcode",
     u"application/x-perl;text/x-perl"},
    {&TTLAppConfiguration::ShellXML, u"xml", u"xmlfile", u"XML Dokument",
     u"application/xml;text/xml"},
    {&TTLAppConfiguration::ShellTXT, u"txt", u"textfile", u"Textdokument", u"text/plain"},
    {&TTLAppConfiguration::ShellInclude, u"inc", u"includefile", u"Tagloom Include",
     u"text/x-tagloom-include"},
};

// "html,htm" gives html and htm; empty pieces are dropped, so "js," gives only js.
QStringList splitExtensions(const QString &extensions)
{
    return extensions.split(u',', Qt::SkipEmptyParts);
}

// The key's unnamed value; a missing or non-string value reads as empty.
QString defaultValueOf(const HiveData &hive, const QString &key)
{
    const RegValue *v = hive.value(key, QString());
    return v && v->type == RegValue::String ? v->text : QString();
}

// Creates the key first so the unnamed value always has a key to live in.
void setDefault(HiveData &hive, const QString &key, const QString &text)
{
    hive.createKey(key);
    RegValue v;
    v.text = text;
    hive.setValue(key, v);
}

QString executableOf(const QString &programFolder)
{
    // programFolder ends with "/", so this is the program file inside that folder.
    return programFolder + QStringLiteral("tagloom");
}

// Quotes one argument of a desktop entry's Exec line: inside double quotes the
// characters " ` $ \ take a backslash, and the value's own escaping doubles
// every backslash once more; % stands for itself only doubled.
QString execArgument(const QString &arg)
{
    // "/a$b" becomes "/a\\$b" (two backslashes), a backslash becomes four, and "/t%1" becomes
    // "/t%%1", so the launcher does not read %1 as a field code.
    QString quoted;
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\") + c;
        else if (c == u'\\')
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == u'%')
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    // The surrounding quotes keep a path with spaces a single argument.
    return u'"' + quoted + u'"';
}

bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile current(path);
    // Identical content returns true without touching the file, so its timestamp stays as it was.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    // The file may still be open from the comparison, so it is closed before the write replaces
    // it.
    current.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return SafeWriteFile(path, bytes);
}

} // namespace

void RegisterFileType(const QString &extensions, const std::optional<QString> &menuText,
                      const QString &description, const QString &defaultProgId,
                      const QString &iconPath, const QString &executable)
{
    // Both the program and the file are quoted, as "exe" "%1", so paths with spaces stay one
    // argument each.
    const QString command = u'"' + executable + QStringLiteral("\" \"%1\"");
    RegistryStore::instance().update(Hive::ClassesRoot, [&](HiveData &hive) {
        for (const QString &ext : splitExtensions(extensions)) {
            const QString extKey = u'.' + ext;
            hive.createKey(extKey);
            // An extension that already has a ProgID keeps it, so the verb is added to the
            // existing type; defaultProgId is claimed only when the extension has none.
            QString progId = defaultValueOf(hive, extKey);
            if (progId.isEmpty()) {
                progId = defaultProgId;
                setDefault(hive, extKey, progId);
            }
            hive.createKey(progId);
            // A description already present is never overwritten.
            if (defaultValueOf(hive, progId).isEmpty())
                setDefault(hive, progId, description);
            const QString iconKey = progId + QStringLiteral("\\DefaultIcon");
            hive.createKey(iconKey);
            // An icon value of just two quotes is cleared; a given icon path then replaces
            // whatever is there.
            if (defaultValueOf(hive, iconKey) == QStringLiteral("\"\""))
                setDefault(hive, iconKey, QString());
            if (!iconPath.isEmpty())
                setDefault(hive, iconKey, u'"' + iconPath + u'"');
            // With a menu text the verb is "edit with tagloom" and the text is its caption;
            // without one the "open" verb gets an empty caption and the command.
            const QString verbKey = progId + QStringLiteral("\\shell\\")
                + (menuText ? kEditVerb : QStringLiteral("open"));
            setDefault(hive, verbKey, menuText.value_or(QString()));
            setDefault(hive, verbKey + QStringLiteral("\\command"), command);
        }
        return true;
    });
}

// Removes only the edit verb; the extension key, its ProgID and any open verb stay. Returning
// whether anything was deleted lets the store skip writing when nothing changed.
void UnregisterFileType(const QString &extensions)
{
    RegistryStore::instance().update(Hive::ClassesRoot, [&](HiveData &hive) {
        bool changed = false;
        for (const QString &ext : splitExtensions(extensions)) {
            const QString extKey = u'.' + ext;
            if (!hive.keyExists(extKey))
                continue;
            const QString progId = defaultValueOf(hive, extKey);
            if (progId.isEmpty())
                continue;
            const QString verbKey = progId + QStringLiteral("\\shell\\") + kEditVerb;
            if (hive.keyExists(verbKey)) {
                hive.deleteKey(verbKey);
                changed = true;
            }
        }
        return changed;
    });
}

// The desktop integration is written last and its result is not checked, so a failed write there
// goes unnoticed here.
void RegisterFileTypes(const QString &programFolder)
{
    const QString exe = executableOf(programFolder);
    for (const FileType &t : kFileTypes) {
        const QString ext = QString::fromUtf16(t.extensions);
        if (AppConfig.*t.setting)
            RegisterFileType(ext, AppConfig.ShellMenuText, QString::fromUtf16(t.description),
                             QString::fromUtf16(t.progId), QString(), exe);
        else
            UnregisterFileType(ext);
    }
    RegisterFileType(QStringLiteral("tlp"), std::nullopt, QStringLiteral("Tagloom Projekt"),
                     QStringLiteral("tagloomproject"), programFolder + QStringLiteral("tlicon.ico"),
                     exe);
    WriteDesktopIntegration(exe);
}

// The parent key is created first in either mode; turning the entry off returns false when it did
// not exist.
bool RegisterViewSourceEditor(bool on, const QString &executable)
{
    RegistryStore &reg = RegistryStore::instance();
    if (!reg.createKey(Hive::LocalMachine, kViewSourceParent))
        return false;
    const QString key = kViewSourceParent + u'\\' + kViewSourceKey;
    if (on)
        return reg.update(Hive::LocalMachine, [&](HiveData &hive) {
            // The parent is a key of its own: removing the entry leaves it.
            hive.createKey(kViewSourceParent + QStringLiteral("\\View Source Editor"));
            setDefault(hive, key, executable);
            return true;
        });
    if (!reg.keyExists(Hive::LocalMachine, key))
        return false;
    return reg.deleteKey(Hive::LocalMachine, key);
}

std::optional<QString> ViewSourceEditor()
{
    return RegistryStore::instance().readString(Hive::LocalMachine,
                                                kViewSourceParent + u'\\' + kViewSourceKey, QString());
}

// A relative XDG_DATA_HOME is ignored, so both files land under ~/.local/share unless an absolute
// path is set.
QString xdgDataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString desktopEntryPath()
{
    return xdgDataHome() + QStringLiteral("/applications/tagloom.desktop");
}

QString mimePackagePath()
{
    return xdgDataHome() + QStringLiteral("/mime/packages/tagloom.xml");
}

// MIME types come in table order without duplicates, the project type is always last, and the list
// ends with ";" as desktop entries expect.
QString DesktopEntryText(const QString &executable)
{
    QStringList mimes;
    for (const FileType &t : kFileTypes)
        if (AppConfig.*t.setting)
            for (const QString &m : QString::fromUtf16(t.mimeTypes).split(u';'))
                if (!mimes.contains(m))
                    mimes.append(m);
    mimes.append(kProjectMime);
    // The menu text is the user's: it must stay on one line of the entry.
    QString comment = AppConfig.ShellMenuText.simplified();
    comment.replace(u'\\', QStringLiteral("\\\\"));
    if (comment.isEmpty())
        comment = QStringLiteral("Mit Tagloom bearbeiten");
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tagloom\n"
                          "GenericName=HTML-Editor\n"
                          "Comment=")
        + comment
        + QStringLiteral("\nExec=") + execArgument(executable) + QStringLiteral(" %F\n")
        + QStringLiteral("Terminal=false\n"
                         "Categories=Development;WebDevelopment;TextEditor;\n"
                         "MimeType=")
        + mimes.join(u';') + QStringLiteral(";\n");
}

// The project type is always declared; the include type, a subclass of plain text, only while
// ShellInclude is on.
QString MimePackageText()
{
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-tagloom-project\">\n"
        "    <comment>Tagloom Projekt</comment>\n"
        "    <glob pattern=\"*.tlp\"/>\n"
        "  </mime-type>\n");
    if (AppConfig.ShellInclude)
        text += QStringLiteral("  <mime-type type=\"text/x-tagloom-include\">\n"
                               "    <comment>Tagloom Include</comment>\n"
                               "    <sub-class-of type=\"text/plain\"/>\n"
                               "    <glob pattern=\"*.inc\"/>\n"
                               "  </mime-type>\n");
    return text + QStringLiteral("</mime-info>\n");
}

bool WriteDesktopIntegration(const QString &executable)
{
    // A path that cannot stand on one line would break the entry.
    if (executable.contains(u'\n') || executable.contains(u'\r'))
        return false;
    const bool entry = writeIfChanged(desktopEntryPath(), DesktopEntryText(executable).toUtf8());
    const QByteArray mime = MimePackageText().toUtf8();
    QFile current(mimePackagePath());
    // writeIfChanged does not report whether it wrote, so the old content is compared here first,
    // before it is replaced.
    const bool mimeChanged = !(current.open(QIODevice::ReadOnly) && current.readAll() == mime);
    current.close();
    const bool package = writeIfChanged(mimePackagePath(), mime);
    // The file manager only sees a new package once the MIME cache is rebuilt;
    // that happens once per change of the package, so waiting briefly is fine.
    if (package && mimeChanged) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (!tool.isEmpty()) {
            QProcess rebuild;
            rebuild.start(tool, {xdgDataHome() + QStringLiteral("/mime")});
            // The rebuild gets at most ten seconds, and its result does not affect the return
            // value.
            rebuild.waitForFinished(10000);
        }
    }
    // True only when both files now hold the wanted content.
    return entry && package;
}
