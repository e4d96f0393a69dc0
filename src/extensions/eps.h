#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One EPS plugin found by the last scan.
struct TEPSPluginInfo {
    QString FileName;
    quint8 Kind = 0;   // 0: interface version 1 ("Brunnfeld"), 1: version 2 ("EPS")
    QString Name, Version, Author, Copyright, Web, EMail;
};

enum class TEPSLanguage { English, German, French };

// The editor's side of the EPS plugin interface: scans the EPS folder, runs a
// plugin (answering its questions), calls its help, settings and uninstall
// functions, and publishes the folder for plugin installers. Every call loads
// the plugin and frees it again.
class TEPS
{
public:
    QString PluginFolder;
    QString EditorName = QStringLiteral("Tagloom");
    QString EditorVersion;
    TEPSLanguage EditorLanguage = TEPSLanguage::German;
    bool ShowErrorMessages = false;

    std::function<QString()> OnGetProjectFolder, OnGetFileBrowserFolder, OnGetCurrentFileName,
        OnGetHTMLDocumentation, OnGetBrowserName1, OnGetBrowserPath1, OnGetBrowserName2,
        OnGetBrowserPath2;
    std::function<QStringList()> OnGetOpenFiles, OnGetFileHistory;

    // A plugin may ask at most this many questions in one run.
    static constexpr int kMaxQuestions = 100;

    void LoadPluginList();
    // Writes the folder as the value EditorName of "Software\EPS\Installed
    // Editors" in the user's hive.
    bool RegisterEditor();

    int PluginCount() const { return int(m_plugins.size()); }
    const TEPSPluginInfo &Plugin(int j) const { return m_plugins[j]; }
    QString PluginTypeName(int j) const;
    // The index of the plugin of this file, or -1 (menu items name their file).
    int IndexOfFile(const QString &fileName) const;

    // `text` (CR LF line ends) goes in and the plugin's result comes back in it;
    // positions are code points. Returns 0 nothing, 1 replace the selection,
    // 2 replace the whole text, 3 new document, 4 failed.
    int ExecutePlugin(int j, QString &text, int selStart, int selLength);
    bool ShowPluginHelp(int j);
    bool ConfigurePlugin(int j);
    bool UninstallPlugin(int j);

    // The answer to one question: text (null: none), number, error code.
    struct Answer {
        bool hasText = false;
        QString text;
        int number = 0;
        int error = 0;
    };
    Answer AnswerQuestion(int question, const TEPSPluginInfo &plugin) const;

private:
    bool callFlag(int j, const char *symbol, const char *failure);
    QList<TEPSPluginInfo> m_plugins;
};
