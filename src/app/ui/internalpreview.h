#pragma once

#include <QObject>
#include <QList>
#include <QPointer>

class PreviewSurface;
class QAction;
class Tfinternviewwindow;
class Tfmain;
struct LoadAddressAction;

// The internal preview of the main window: the pane that takes the editor's
// place (PreviewMode 1 Mozilla, 2 IE, 0 none) and the separate window.
class InternalPreview : public QObject
{
    Q_OBJECT
public:
    explicit InternalPreview(Tfmain &window);
    ~InternalPreview() override;

    // At start-up: the pane's browsers as the settings ask.
    void CreateInternalBrowsers();
    void ShowPreview(int mode);
    void SwitchPreviewPane(int mode);
    void SetEditingCommandsEnabled(bool enabled);
    void UpdatePreviewCommands();
    void BuildUserSizeMenu();
    // "Interne Vorschau in Fenster".
    void miPreviewWindowClick();
    // Shows a local page (the help pages) in the pane; false without a browser.
    bool showFile(const QString &path);
    // After a document was saved: the window showing it reloads in place.
    void documentSaved(const QString &fileName);

    int PreviewMode() const { return m_mode; }
    bool ieAvailable() const { return m_ieAvailable; }
    bool mozillaAvailable() const { return m_mozillaAvailable; }
    PreviewSurface *pane() const { return m_pane; }
    Tfinternviewwindow *previewWindow() const;

private:
    // The address of the active document: its file, or its preview file.
    QString documentAddress();
    void saveBeforePreview();
    void loadInEditor(const LoadAddressAction &action);

    Tfmain &m_main;
    PreviewSurface *m_pane = nullptr;
    QPointer<Tfinternviewwindow> m_window;
    QList<QPointer<QAction>> m_disabled;
    int m_mode = 0;
    bool m_ieAvailable = false;
    bool m_mozillaAvailable = false;
};
