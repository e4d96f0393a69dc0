#pragma once

#include "extensions/tools.h"

#include <QObject>

#include <functional>
#include <memory>

class AppWiring;
class PluginHost;
class QAction;
class Tfconfigtools;
class Tfmain;
class Tfplugins;

// The menus "Extern" (outside programs) and the plugin items of "Tools", with
// their dialogs, start-up and shutdown steps.
class ExtensionsWiring : public QObject
{
    Q_OBJECT
public:
    ExtensionsWiring(Tfmain &window, AppWiring &app);
    ~ExtensionsWiring() override;

    // The tools file (program folder + "../user/tools.tld"; tests move it).
    QString toolsFile;
    QList<TTLTool> Tools;
    void LoadTools();
    bool SaveTools();
    void BuildToolsMenu();
    void RunTool(const TTLTool &tool);

    PluginHost &host() { return *m_host; }
    // The folder holding tagloom/, weaverslave/ and eps/ (tests move it).
    void setPluginRoot(const QString &root);
    void LoadPlugins();
    void UnloadPlugins();
    void BuildPluginMenu();

    // Run the dialogs instead of exec() (tests).
    std::function<void(Tfconfigtools &)> configDialog;
    std::function<void(Tfplugins &)> pluginsDialog;

    static QString pluginsWebPage();

private:
    void configureTools();
    void showPluginInfo();
    void claimKeys();

    Tfmain &m_window;
    std::unique_ptr<PluginHost> m_host;
    QAction *m_pluginSeparator = nullptr;
};
