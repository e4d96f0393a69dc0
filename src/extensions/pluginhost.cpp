/*
 * Hosts three families of plugins: its own kind and the weaverslave kind, each from its own folder
 * and kept loaded in PluginEntry objects, and EPS plugins through the TEPS member. Each entry owns
 * its library and UTF-8 copies of the plugin's texts, and its TLPluginRecord points at those
 * copies and is what plugins receive. Running a plugin hands over the active buffer as CR LF text
 * with code-point positions, then converts the result back to the buffer's line ends and applies
 * it as one undo step. Weaverslave plugins call back through a function that reaches the host via
 * a file-static pointer set by the constructor. setFolders must come before LoadPlugins.
 */
#include "extensions/pluginhost.h"

#include "common/cp1252.h"
#include "common/editorbuffer.h"
#include "common/error.h"
#include "platform/sharedlibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

namespace {

// The most recently constructed host; the destructor clears it only while it still points at that
// host.
PluginHost *s_host = nullptr;
// The answer for a record the host does not know: it has no Answer to hold it.
constexpr char kUnknown[] = "03";

// The message of the TLError thrown when a plugin call throws.
QString failedText()
{
    return QStringLiteral("Fehler bei der Ausführung des Plugins!");
}

// A plugin's text, copied at once; nothing for null; an exception for text
// that is not UTF-8.
struct BadText {};
// The decoded string is thrown away, and only hasError matters. The stateless decoder also reports
// a sequence cut off at the end as an error.
QByteArray copyText(const char *text)
{
    if (!text)
        return {};
    QByteArray bytes(text);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    if (decoder.hasError())
        throw BadText{};
    return bytes;
}

// Keeps missing apart from empty: a null array gives nullptr, while an empty one gives a pointer
// to "".
const char *ptr(const QByteArray &b)
{
    return b.isNull() ? nullptr : b.constData();
}

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Only regular files are listed, sorted by name, so the own plugins keep their order across loads.
QFileInfoList pluginFiles(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
}

// Each item is quoted, with inner quotes doubled, for example {a, b"c} becomes "a","b""c".
QString quotedList(const QStringList &items)
{
    QStringList quoted;
    for (QString item : items)
        quoted.append(u'"' + item.replace(u'"', QStringLiteral("\"\"")) + u'"');
    return quoted.join(u',');
}

// A low surrogate that directly follows a high one is not counted, so "a" plus one emoji (three
// UTF-16 units) gives 2. Unpaired surrogates count one each.
int codePoints(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate())
            ++n;
    return n;
}

} // namespace

PluginEntry::~PluginEntry() = default;

QString FileSizeText(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("-");
    double size = double(info.size());
    QString unit = QStringLiteral("Bytes");
    if (size > 1024) {
        size /= 1024;
        unit = QStringLiteral("KB");
        if (size > 1024) {
            size /= 1024;
            unit = QStringLiteral("MB");
        }
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(size, 'f', 2) + u' ' + unit;
}

QString PluginText(const EditorBuffer &buffer)
{
    return convertLineEnds(buffer.text(), LineEnd::CrLf);
}

// offset counts the buffer text's UTF-16 units. For "a\nb" with offset 3, the prefix becomes
// "a\r\nb", which gives 4.
int PluginPosition(const EditorBuffer &buffer, int offset)
{
    // Line breaks count as two; characters outside the BMP as one.
    const QString before = convertLineEnds(buffer.text().left(offset), LineEnd::CrLf);
    return codePoints(before);
}

// m_thread records the constructing thread, which HostCallback checks against.
PluginHost::PluginHost(PluginEnvironment env)
    : m_env(std::move(env))
    , m_thread(std::this_thread::get_id())
{
    s_host = this;
    m_eps.EditorName = QStringLiteral("Tagloom");
    m_eps.EditorLanguage = TEPSLanguage::German;
    m_eps.ShowErrorMessages = false;
    // The wrappers are always set, so TEPS answers an unset environment function with empty text
    // rather than its error answer.
    auto single = [](const std::function<QString()> &f) {
        return [f] { return f ? f() : QString(); };
    };
    m_eps.OnGetProjectFolder = single(m_env.projectFolder);
    m_eps.OnGetFileBrowserFolder = single(m_env.fileManagerFolder);
    m_eps.OnGetCurrentFileName = single(m_env.activeFileName);
    m_eps.OnGetHTMLDocumentation = single(m_env.htmlDocumentation);
    m_eps.OnGetOpenFiles = [f = m_env.openFileNames] { return f ? f() : QStringList(); };
    m_eps.OnGetFileHistory = [f = m_env.history] { return f ? f() : QStringList(); };
    m_eps.OnGetBrowserName1 = [] { return QStringLiteral("Internet Explorer (Standard)"); };
    m_eps.OnGetBrowserName2 = [] { return QStringLiteral("Netscape Navigator (Standard)"); };
    // value() gives an empty string when the list has fewer paths.
    m_eps.OnGetBrowserPath1 = [f = m_env.browserPaths] { return f ? f().value(0) : QString(); };
    m_eps.OnGetBrowserPath2 = [f = m_env.browserPaths] { return f ? f().value(1) : QString(); };
}

PluginHost::~PluginHost()
{
    UnloadPlugins();
    if (s_host == this)
        s_host = nullptr;
}

// Each folder becomes absolute, cleaned and slash-terminated. An empty argument resolves to the
// current directory.
void PluginHost::setFolders(const QString &own, const QString &weaverslave, const QString &eps)
{
    m_ownFolder = withSlash(QDir::cleanPath(QDir(own).absolutePath()));
    m_wsFolder = withSlash(QDir::cleanPath(QDir(weaverslave).absolutePath()));
    m_eps.PluginFolder = withSlash(QDir::cleanPath(QDir(eps).absolutePath()));
}

// Both folders are listed before anything is unloaded. Own plugins are loaded first, so they take
// the lower indexes, ahead of weaverslave ones.
void PluginHost::LoadPlugins()
{
    const QFileInfoList own = pluginFiles(m_ownFolder);
    const QFileInfoList ws = pluginFiles(m_wsFolder);
    UnloadPlugins();
    for (const QFileInfo &f : own)
        LoadOwnPlugin(f.absoluteFilePath());
    for (const QFileInfo &f : ws)
        LoadWeaverslavePlugin(f.absoluteFilePath());
    m_eps.EditorVersion = QStringLiteral("1.4b");
    m_eps.LoadPluginList();
    m_eps.RegisterEditor();
}

// Destroying the entries also destroys each entry's SharedLibrary.
void PluginHost::UnloadPlugins()
{
    m_plugins.clear();
}

int PluginHost::indexOfFile(const QString &fileName) const
{
    for (size_t i = 0; i < m_plugins.size(); ++i)
        if (m_plugins[i]->FileName() == fileName)
            return int(i);
    return -1;
}

// Returns null and adds nothing if the library will not load. The entry is pushed before any
// plugin export is called, so the loaders can undo it with pop_back.
PluginEntry *PluginHost::addEntry(const QString &fileName, quint8 kind)
{
    auto lib = std::make_unique<SharedLibrary>();
    if (!lib->load(fileName))
        return nullptr;
    auto e = std::make_unique<PluginEntry>();
    e->library = std::move(lib);
    e->fileName = QFileInfo(fileName).absoluteFilePath().toUtf8();
    e->sizeText = FileSizeText(fileName).toUtf8();
    e->record.Kind = kind;
    e->record.Library = e->library->handle();
    m_plugins.push_back(std::move(e));
    return m_plugins.back().get();
}

namespace {

// Points the record's texts at the entry's own copies.
void fillRecord(PluginEntry &e)
{
    TLPluginRecord &r = e.record;
    r.Name = ptr(e.name);
    r.Author = ptr(e.author);
    r.Description = ptr(e.description);
    r.Web = ptr(e.web);
    r.Reserved = nullptr;
    r.SizeText = ptr(e.sizeText);
    r.FileName = ptr(e.fileName);
    r.Bitmap = ptr(e.bitmap);
    r.Info1 = ptr(e.info1);
    r.Licence = ptr(e.licence);
    r.Version = ptr(e.version);
    r.Copyright = ptr(e.copyright);
    r.Answer = ptr(e.answer);
}

// "tool.so" gives "tool", and a dot at position 0 is kept, so ".so" stays ".so".
QByteArray baseName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > 0 ? name.left(dot) : name).toUtf8();
}

} // namespace

bool PluginHost::LoadOwnPlugin(const QString &fileName)
{
    PluginEntry *e = addEntry(fileName, TL_KIND_TAGLOOM);
    if (!e)
        return false;
    // A non-UTF-8 text from any getter throws BadText, which drops the whole entry.
    try {
        const SharedLibrary &lib = *e->library;
        auto getName = lib.function<TLGetName>("GetName");
        e->name = getName ? copyText(getName()) : QByteArray();
        if (e->name.isEmpty())
            e->name = baseName(fileName);
        if (auto f = lib.function<TLGetAuthor>("GetAuthor"))
            e->author = copyText(f());
        if (auto f = lib.function<TLGetWeb>("GetWeb"))
            e->web = copyText(f());
        if (auto f = lib.function<TLGetDescription>("GetDescription"))
            e->description = copyText(f());
        auto version = lib.function<TLGetInterfaceVersion>("GetInterfaceVersion");
        e->record.InterfaceVersion = version ? version() : 0;
        // Icon and shortcut are read only from interface version 2 upward.
        if (e->record.InterfaceVersion > 1) {
            if (auto f = lib.function<TLGetIcon>("GetIcon")) {
                // An absolute icon path is kept as given.
                const QString icon = QString::fromUtf8(copyText(f()));
                // A relative picture lies beside the plugin.
                if (!icon.isEmpty())
                    e->bitmap = QFileInfo(QFileInfo(fileName).absolutePath(), icon).absoluteFilePath().toUtf8();
            }
            if (auto f = lib.function<TLGetShortCut>("GetShortCut"))
                e->record.ShortCut = f();
        }
        fillRecord(*e);
        return true;
    } catch (...) {
        // Dropped entirely, the library with it.
        m_plugins.pop_back();
        return false;
    }
}

bool PluginHost::LoadWeaverslavePlugin(const QString &fileName)
{
    PluginEntry *e = addEntry(fileName, TL_KIND_WEAVERSLAVE);
    if (!e)
        return false;
    try {
        // Weaverslave plugins have no version export, so the record always says 3.
        e->record.InterfaceVersion = 3;
        if (auto info = e->library->function<TLWsPluginInfo>("pluginInfo")) {
            e->name = copyText(info(0));
            e->info1 = copyText(info(1));
            e->version = copyText(info(2));
            e->description = copyText(info(3));
            e->licence = copyText(info(4));
            e->copyright = copyText(info(5));
        }
        if (e->name.isEmpty())
            e->name = baseName(fileName);
        fillRecord(*e);
        return true;
    } catch (...) {
        m_plugins.pop_back();
        return false;
    }
}

void PluginHost::ShowAbout(int i)
{
    if (i < 0 || i >= count())
        return;
    if (auto about = entry(i).library->function<TLAbout>("About"))
        about();
}

void PluginHost::RunPlugin(int i)
{
    if (i < 0 || i >= count())
        return;
    PluginEntry &e = *m_plugins[size_t(i)];
    if (e.record.Kind == TL_KIND_WEAVERSLAVE) {
        auto start = e.library->function<TLWsStartPlugin>("Start_Plugin");
        if (!start)
            return;
        try {
            // The plugin gets its own record and the callback, through which it can ask
            // HostCallback for text and edits while it runs.
            start(m_env.mainWindow, &e.record, callbackFunction());
        } catch (...) {
            throw TLError(failedText());
        }
        return;
    }
    auto execute = e.library->function<TLExecute>("Execute");
    EditorBuffer *buffer = m_env.activeBuffer ? m_env.activeBuffer() : nullptr;
    if (!execute || !buffer)
        return;
    const QByteArray text = PluginText(*buffer).toUtf8();
    const int from = buffer->selectionStart();
    const int to = buffer->selectionEnd();
    // Both positions count code points of the CR LF text, so a selection spanning one line break
    // is one longer than in the buffer.
    const int start = PluginPosition(*buffer, from);
    const int length = PluginPosition(*buffer, to) - start;
    // The plugin writes its mode through the pointer; left at 0, nothing is applied.
    int32_t mode = 0;
    QByteArray result;
    try {
        // copyText runs inside the try, so a non-UTF-8 result also surfaces as TLError.
        result = copyText(execute(text.constData(), start, length, &mode));
    } catch (...) {
        throw TLError(failedText());
    }
    // A null result, or a buffer turned read-only, leaves the buffer untouched.
    if (result.isNull() || buffer->isReadOnly())
        return;
    // Every character comes back, a leading U+FEFF too.
    const QString replacement = convertLineEnds(Cp1252::decodeUtf8(result), buffer->lineEnd());
    // Any mode other than these two discards the result.
    if (mode == TL_MODE_REPLACE_ALL) {
        buffer->beginUndoAction();
        buffer->replace(0, buffer->length(), replacement);
        buffer->endUndoAction();
    } else if (mode == TL_MODE_REPLACE_SELECTION) {
        buffer->beginUndoAction();
        buffer->replace(from, to, replacement);
        buffer->endUndoAction();
    }
}

// ExecutePlugin's codes are applied here: 1 replaces the selection, 2 the whole text, and 3 opens
// a new document. Codes 0 and 4 do nothing and show no message.
void PluginHost::RunEPSPlugin(int j)
{
    EditorBuffer *buffer = m_env.activeBuffer ? m_env.activeBuffer() : nullptr;
    if (!buffer || j < 0 || j >= m_eps.PluginCount())
        return;
    QString text = PluginText(*buffer);
    const int from = buffer->selectionStart();
    const int to = buffer->selectionEnd();
    const int start = PluginPosition(*buffer, from);
    const int result = m_eps.ExecutePlugin(j, text, start, PluginPosition(*buffer, to) - start);
    switch (result) {
    case 1:
    case 2:
        if (buffer->isReadOnly())
            return;
        buffer->beginUndoAction();
        buffer->replace(result == 1 ? from : 0, result == 1 ? to : buffer->length(),
                        convertLineEnds(text, buffer->lineEnd()));
        buffer->endUndoAction();
        break;
    case 3:
        if (m_env.newDocument)
            m_env.newDocument(text);
        break;
    default:
        break;
    }
}

TLHostCallback PluginHost::callbackFunction()
{
    // The callback captures nothing, so it reaches the host only through s_host, and no exception
    // escapes into the plugin.
    return [](TLPluginRecord *record, uint32_t command, const char *data) -> const char * {
        try {
            return s_host ? s_host->HostCallback(record, command, data) : kUnknown;
        } catch (...) {
            return kUnknown;
        }
    };
}

// The record is matched by address to find its entry, so a pointer the host did not hand out gets
// kUnknown.
const char *PluginHost::HostCallback(TLPluginRecord *record, quint32 command, const char *data)
{
    // The editor's state is touched on its own thread only.
    if (std::this_thread::get_id() != m_thread)
        return kUnknown;
    PluginEntry *entry = nullptr;
    for (const auto &e : m_plugins)
        if (&e->record == record)
            entry = e.get();
    if (!entry)
        return kUnknown;
    bool ok = true;
    QString answer;
    try {
        answer = answerFor(command, data, ok);
    } catch (...) {
        ok = false;
    }
    // The answer is stored in the entry, so the pointer returned stays valid until the next
    // callback for that entry or until the entry is destroyed.
    entry->answer = ok ? answer.toUtf8() : QByteArray(kUnknown);
    entry->record.Answer = entry->answer.constData();
    return entry->record.Answer;
}

// Any throw here, whether from data that is not UTF-8, from needBuffer without an active buffer,
// or from a read-only buffer, is caught by HostCallback and answered with kUnknown.
QString PluginHost::answerFor(quint32 command, const char *data, bool &ok)
{
    const QString ok00 = QStringLiteral("00");
    const QString text = Cp1252::decodeUtf8(copyText(data));
    EditorBuffer *buffer = m_env.activeBuffer ? m_env.activeBuffer() : nullptr;
    auto needBuffer = [&] {
        if (!buffer)
            throw BadText{};
        return buffer;
    };
    auto call = [](const auto &f) { return f ? f() : decltype(f())(); };
    switch (command) {
    case 1:
        // Commands 1 and 2 answer with one of two fixed codes, chosen by whether the environment
        // call succeeded.
        return m_env.openFile && !text.isEmpty() && m_env.openFile(text) ? QStringLiteral("0000")
                                                                       : QStringLiteral("0303");
    case 2:
        return m_env.newDocument && m_env.newDocument(QString()) ? QStringLiteral("0000")
                                                                 : QStringLiteral("0303");
    case 3: {
        bool number = false;
        // Surrounding spaces are allowed, as in " 12 ". The line is 1-based and clamped, so 0 goes
        // to the first line and too large a number to the last.
        const int line = text.trimmed().toInt(&number);
        if (!number)
            throw BadText{};
        EditorBuffer *b = needBuffer();
        const int column = b->caret() - b->lineStart(b->caretLine());
        const int target = qBound(0, line - 1, b->lineCount() - 1);
        const int length = int(b->line(target).size());
        // The caret keeps its column where the line allows it: column 10 on a target line of
        // length 4 lands at 4.
        b->setCaret(b->lineStart(target) + qMin(column, length));
        return QStringLiteral("0000");
    }
    case 4:
        return ok00 + call(m_env.activeFileName);
    case 5:
        return ok00 + QString::number(call(m_env.openFileNames).size());
    case 6: {
        EditorBuffer *b = needBuffer();
        // This is 1-based, so a selection starting at buffer offset 0 answers "001".
        return ok00 + QString::number(PluginPosition(*b, b->selectionStart()) + 1);
    }
    case 7: {
        EditorBuffer *b = needBuffer();
        // The length is measured in plugin positions, so each selected line break counts as two.
        return ok00 + QString::number(PluginPosition(*b, b->selectionEnd())
                                      - PluginPosition(*b, b->selectionStart()));
    }
    case 8:
        return ok00 + convertLineEnds(needBuffer()->selectedText(), LineEnd::CrLf);
    case 9: {
        EditorBuffer *b = needBuffer();
        if (b->isReadOnly())
            throw BadText{};
        b->beginUndoAction();
        b->replace(b->selectionStart(), b->selectionEnd(), convertLineEnds(text, b->lineEnd()));
        b->endUndoAction();
        return QStringLiteral("0000");
    }
    case 10:
        return ok00 + PluginText(*needBuffer());
    case 11: {
        EditorBuffer *b = needBuffer();
        if (b->isReadOnly())
            throw BadText{};
        b->beginUndoAction();
        b->replace(0, b->length(), convertLineEnds(text, b->lineEnd()));
        b->endUndoAction();
        return QStringLiteral("0000");
    }
    case 12:
        return QStringLiteral("00Tagloom");
    case 13:
        return QStringLiteral("001.4b");
    case 14:
        return QStringLiteral("00de");
    case 15:
        return ok00 + call(m_env.htmlDocumentation);
    case 16:
        return ok00;
    case 17: {
        QString folder = m_wsFolder;
        // "/opt/ws/" becomes "/opt/ws", while a lone "/" is kept.
        if (folder.endsWith(u'/') && folder.size() > 1)
            folder.chop(1);
        return ok00 + folder;
    }
    case 18:
        return ok00 + call(m_env.projectFolder);
    case 19:
        return ok00 + call(m_env.fileManagerFolder);
    case 20:
        return ok00 + quotedList(call(m_env.openFileNames));
    case 21:
        return ok00 + quotedList(call(m_env.history));
    case 22: {
        QStringList paths;
        // Empty paths are dropped before quoting.
        for (const QString &p : call(m_env.browserPaths))
            if (!p.isEmpty())
                paths.append(p);
        return ok00 + quotedList(paths);
    }
    default:
        // ok is set to false, so HostCallback answers kUnknown instead of the empty text returned.
        ok = false;
        return {};
    }
}
