/*
 * Keeps the list of outside programs in numbered ini sections, converts their stored 16-bit
 * shortcuts to and from Qt key combinations, and starts a tool. At run time ToolMacrosOf takes a
 * snapshot of the editor, ToolArguments splits the parameter template with SplitToolParams and
 * only then expands each piece with ExpandToolMacros, and StartTool launches the program with that
 * list. Values are quoted on writing and unquoted on reading, titles only when needsQuotes asks
 * for it. Both shortcut directions search the same kVirtualKeys table, so a pair added there
 * becomes readable and storable at once.
 */
#include "extensions/tools.h"

#include "common/editorbuffer.h"
#include "common/error.h"
#include "common/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kTitle = QStringLiteral("Title");
const QString kFilename = QStringLiteral("Filename");
const QString kWorkingDir = QStringLiteral("WorkingDir");
const QString kParams = QStringLiteral("Params");
const QString kShortCut = QStringLiteral("ShortCut");

// Virtual-key codes of the keys that are not letters, digits or F-keys, with
// the German layout's punctuation keys.
struct VirtualKey {
    quint8 vk;
    Qt::Key key;
};
constexpr VirtualKey kVirtualKeys[] = {
    {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab},      {0x0D, Qt::Key_Return},
    {0x13, Qt::Key_Pause},     {0x1B, Qt::Key_Escape},   {0x20, Qt::Key_Space},
    {0x21, Qt::Key_PageUp},    {0x22, Qt::Key_PageDown}, {0x23, Qt::Key_End},
    {0x24, Qt::Key_Home},      {0x25, Qt::Key_Left},     {0x26, Qt::Key_Up},
    {0x27, Qt::Key_Right},     {0x28, Qt::Key_Down},     {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},    {0x6A, Qt::Key_multiply}, {0x6B, Qt::Key_Plus},
    {0x6D, Qt::Key_Minus},     {0x6F, Qt::Key_Slash},    {0xBA, Qt::Key_Udiaeresis},
    {0xBC, Qt::Key_Comma},     {0xBE, Qt::Key_Period},   {0xBF, Qt::Key_NumberSign},
    {0xC0, Qt::Key_Odiaeresis}, {0xDB, Qt::Key_ssharp},  {0xDC, Qt::Key_AsciiCircum},
    {0xDD, Qt::Key_acute},     {0xDE, Qt::Key_Adiaeresis}, {0xE2, Qt::Key_Less},
};

// A leading quote forces quoting because UnquoteToolValue strips enclosing quotes on reading: a
// raw title "x" would come back as x, while written as """x""" it returns intact.
bool needsQuotes(const QString &title)
{
    return title != title.trimmed() || title.startsWith(u'"');
}

} // namespace

QString QuoteToolValue(const QString &value)
{
    QString v = value;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QString UnquoteToolValue(const QString &value)
{
    // A lone quote is shorter than two characters and is returned as is, not read as opening and
    // closing at once.
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value;
    QString v = value.mid(1, value.size() - 2);
    // Reverses QuoteToolValue: "a""b" yields a"b.
    v.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return v;
}

QList<TTLTool> ReadToolsFile(const QString &path)
{
    IniFile ini;
    ini.setFileName(path);
    if (!ini.load())
        throw TLError(QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.").arg(path));
    QList<TTLTool> tools;
    for (const QString &section : ini.sections()) {
        TTLTool t;
        // Titles are unquoted in older files; one with outer blanks is quoted.
        t.Title = UnquoteToolValue(ini.readString(section, kTitle));
        t.FileName = UnquoteToolValue(ini.readString(section, kFilename));
        t.WorkingDir = UnquoteToolValue(ini.readString(section, kWorkingDir));
        t.Params = UnquoteToolValue(ini.readString(section, kParams));
        // The stored integer is clamped into 16 bits, so -5 reads as 0 and 70000 as 65535 instead
        // of wrapping in the cast.
        t.ShortCut = quint16(qBound(0, ini.readInteger(section, kShortCut, 0), 0xFFFF));
        tools.append(t);
    }
    return tools;
}

bool WriteToolsFile(const QString &path, const QList<TTLTool> &tools)
{
    // Every old section goes. Sections are numbered: titles may repeat, differ
    // only in case or hold "]".
    IniFile ini;
    ini.setFileName(path);
    for (int i = 0; i < tools.size(); ++i) {
        const TTLTool &t = tools[i];
        const QString section = QStringLiteral("Tool%1").arg(i + 1);
        // The other three values are always quoted, so an empty working folder is stored as a pair
        // of quotes and still reads back as empty.
        ini.writeString(section, kTitle, needsQuotes(t.Title) ? QuoteToolValue(t.Title) : t.Title);
        ini.writeString(section, kFilename, QuoteToolValue(t.FileName));
        ini.writeString(section, kWorkingDir, QuoteToolValue(t.WorkingDir));
        ini.writeString(section, kParams, QuoteToolValue(t.Params));
        ini.writeInteger(section, kShortCut, t.ShortCut);
    }
    return ini.save();
}

QKeyCombination ToolShortCutToKey(quint16 shortCut)
{
    // The low byte is the key code; bits 0x2000, 0x4000 and 0x8000 add Shift, Ctrl and Alt, and
    // other high bits are ignored. Example: 0x4041 gives Ctrl+A.
    const int vk = shortCut & 0xFF;
    Qt::Key key = Qt::Key_unknown;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        key = Qt::Key(vk);
    else if (vk >= 0x70 && vk <= 0x87)
        key = Qt::Key(Qt::Key_F1 + (vk - 0x70));
    else if (vk >= 0x60 && vk <= 0x69)
        key = Qt::Key(Qt::Key_0 + (vk - 0x60));
    else
        for (const VirtualKey &k : kVirtualKeys)
            if (k.vk == vk)
                key = k.key;
    // Unknown codes, 0 included, give an empty combination rather than bare modifiers.
    if (key == Qt::Key_unknown)
        return QKeyCombination();
    Qt::KeyboardModifiers mods;
    if (shortCut & 0x2000)
        mods |= Qt::ShiftModifier;
    if (shortCut & 0x4000)
        mods |= Qt::ControlModifier;
    if (shortCut & 0x8000)
        mods |= Qt::AltModifier;
    return QKeyCombination(mods, key);
}

quint16 KeyToToolShortCut(QKeyCombination combination)
{
    const int key = combination.key();
    int vk = 0;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        vk = key;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = 0x70 + (key - Qt::Key_F1);
    else
        for (const VirtualKey &k : kVirtualKeys)
            if (k.key == key)
                vk = k.vk;
    if (vk == 0)
        return 0;
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    // Meta or any other extra modifier makes the key unstorable; the keypad flag is accepted but
    // not stored.
    if (mods & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier))
        return 0;
    quint16 value = quint16(vk);
    if (mods & Qt::ShiftModifier)
        value |= 0x2000;
    if (mods & Qt::ControlModifier)
        value |= 0x4000;
    if (mods & Qt::AltModifier)
        value |= 0x8000;
    return value;
}

bool UsableToolKey(QKeyCombination key)
{
    // Example: F5 alone and Ctrl+Shift+A pass; Shift+A and a bare A fail.
    if (KeyToToolShortCut(key) == 0)
        return false;
    const bool functionKey = key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F24;
    return functionKey || (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

ToolMacros ToolMacrosOf(const EditorBuffer *buffer, const QString &fileName,
                        const QString &projectFolder)
{
    ToolMacros m;
    if (!fileName.isEmpty()) {
        m.fileName = fileName;
        // The document's folder gets a trailing slash, e.g. /home/u/a.txt gives /home/u/; the root
        // folder already ends in one.
        m.workingDir = QFileInfo(fileName).absolutePath();
        if (!m.workingDir.endsWith(u'/'))
            m.workingDir += u'/';
    }
    m.project = projectFolder;
    if (buffer) {
        m.cursorX = buffer->caretColumn() + 1;
        m.cursorY = buffer->caretLine() + 1;
        m.cursorPos = buffer->offsetToIndex(buffer->selectionStart());
    }
    return m;
}

QStringList SplitToolParams(const QString &params)
{
    QStringList args;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    // One left-to-right scan; a quote both toggles quoted mode and opens an argument, which is
    // what lets "" yield an empty argument.
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QChar c = params[i];
        if (c == u'"') {
            inArgument = true;
            // Inside quotes a doubled quote is one literal quote: "say ""hi""" gives say "hi" as
            // one argument.
            if (quoted && i + 1 < params.size() && params[i + 1] == u'"') {
                current += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && (c == u' ' || c == u'\t')) {
            if (inArgument)
                args.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An unclosed quote is no error; the rest of the text becomes the last argument.
    if (inArgument)
        args.append(current);
    return args;
}

QString ExpandToolMacros(const QString &argument, const ToolMacros &m)
{
    // No name is a prefix of another, so at most one can match at a position.
    const std::pair<QString, QString> macros[] = {
        {QStringLiteral("$Filename"), m.fileName},
        {QStringLiteral("$WorkingDir"), m.workingDir},
        {QStringLiteral("$Project"), m.project},
        {QStringLiteral("$CursorX"), QString::number(m.cursorX)},
        {QStringLiteral("$CursorY"), QString::number(m.cursorY)},
        {QStringLiteral("$CursorPos"), QString::number(m.cursorPos)},
    };
    QString out;
    out.reserve(argument.size());
    qsizetype i = 0;
    while (i < argument.size()) {
        bool matched = false;
        // Matching starts only at a dollar sign; near the end mid returns a shorter view, which
        // simply fails to match.
        if (argument[i] == u'$') {
            for (const auto &[name, value] : macros) {
                if (QStringView(argument).mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                    // The scan jumps past the name, so a value that itself contains $Project is
                    // not expanded again. Example: $filename.bak with /a/b.txt gives /a/b.txt.bak.
                    out += value;
                    i += name.size();
                    matched = true;
                    break;
                }
            }
        }
        // An unknown name such as $Foo is copied character by character, the dollar sign included.
        if (!matched)
            out += argument[i++];
    }
    return out;
}

QStringList ToolArguments(const QString &params, const ToolMacros &macros)
{
    // Splitting before expanding keeps a file name with blanks in one argument.
    QStringList args = SplitToolParams(params);
    for (QString &a : args)
        a = ExpandToolMacros(a, macros);
    return args;
}

bool StartTool(const TTLTool &tool, const QStringList &arguments)
{
    QString program = tool.FileName;
    if (program.isEmpty())
        return false;
    // A bare name is looked up on PATH, as a shell would.
    if (!program.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            return false;
        program = found;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!tool.WorkingDir.isEmpty())
        process.setWorkingDirectory(tool.WorkingDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    process.setProcessEnvironment(env);
    // The program runs apart from this QProcess, so the local object may end here; the child is
    // not waited for and its exit code is never seen.
    return process.startDetached();
}

QString ToolStartFailedText(const TTLTool &tool)
{
    return QStringLiteral("Das Programm \"%1\" konnte nicht gestartet werden.").arg(tool.FileName);
}
