#pragma once

#include "extensions/eps.h"

#include <tagloom_plugin.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class EditorBuffer;
class SharedLibrary;

// What the plugins may ask of the running editor.
struct PluginEnvironment {
    std::function<EditorBuffer *()> activeBuffer;       // nullptr without a sheet
    std::function<QString()> activeFileName;            // empty for an untitled one
    std::function<bool(const QString &)> openFile;
    std::function<bool(const QString &text)> newDocument;  // "Unbenannt N" holding the text
    std::function<QStringList()> openFileNames;         // untitled ones as empty texts
    std::function<QStringList()> history;
    std::function<QString()> projectFolder;             // empty without a project
    std::function<QString()> fileManagerFolder;
    std::function<QString()> htmlDocumentation;
    std::function<QStringList()> browserPaths;          // IE, NN, O roles (may be empty)
    void *mainWindow = nullptr;
};

// One loaded Tagloom or Weaverslave plugin. Its record is what Weaverslave
// plugins hold; every text it points to belongs to the entry.
struct PluginEntry {
    TLPluginRecord record{};
    QByteArray name, author, description, web, sizeText, fileName, bitmap, info1, licence,
        version, copyright, answer;
    std::unique_ptr<SharedLibrary> library;

    QString Name() const { return QString::fromUtf8(name); }
    QString FileName() const { return QString::fromUtf8(fileName); }
    int Kind() const { return record.Kind; }
    ~PluginEntry();
};

// "-" for a missing file, else its size in Bytes, KB or MB with two decimals.
QString FileSizeText(const QString &fileName);

// Positions handed to plugins: code points into the text with CR LF line ends.
QString PluginText(const EditorBuffer &buffer);
int PluginPosition(const EditorBuffer &buffer, int offset);

// Loads the plugins of the three folders, runs them and answers their calls.
class PluginHost
{
public:
    explicit PluginHost(PluginEnvironment env);
    ~PluginHost();
    PluginHost(const PluginHost &) = delete;
    PluginHost &operator=(const PluginHost &) = delete;

    // Absolute folders (with or without a trailing "/").
    void setFolders(const QString &own, const QString &weaverslave, const QString &eps);
    QString ownFolder() const { return m_ownFolder; }
    QString weaverslaveFolder() const { return m_wsFolder; }

    // Own plugins, then Weaverslave plugins, then the EPS scan and registration.
    void LoadPlugins();
    void UnloadPlugins();
    bool LoadOwnPlugin(const QString &fileName);
    bool LoadWeaverslavePlugin(const QString &fileName);

    int count() const { return int(m_plugins.size()); }
    const PluginEntry &entry(int i) const { return *m_plugins[size_t(i)]; }
    // The entry of this file, or -1.
    int indexOfFile(const QString &fileName) const;
    TEPS &eps() { return m_eps; }
    const PluginEnvironment &environment() const { return m_env; }

    // Runs a Tagloom or Weaverslave plugin. Throws TLError with
    // "Fehler bei der Ausführung des Plugins!" when it fails.
    void RunPlugin(int i);
    // Runs EPS plugin j on the active document and applies its result.
    void RunEPSPlugin(int j);
    // Calls the About export of an own plugin, if it has one.
    void ShowAbout(int i);

    // The service handed to Weaverslave plugins; answers "03" for a record it
    // does not hold, from another thread, or for an unknown command.
    const char *HostCallback(TLPluginRecord *record, quint32 command, const char *data);
    static TLHostCallback callbackFunction();

private:
    PluginEntry *addEntry(const QString &fileName, quint8 kind);
    QString answerFor(quint32 command, const char *data, bool &ok);

    PluginEnvironment m_env;
    QString m_ownFolder, m_wsFolder;
    // Entries live on the heap, so a record's address stays valid until reload.
    std::vector<std::unique_ptr<PluginEntry>> m_plugins;
    TEPS m_eps;
    std::thread::id m_thread;
};
