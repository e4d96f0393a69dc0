#pragma once

#include "checking/tidyconfig.h"
#include "checking/tidyrun.h"

#include <QDialog>
#include <QHash>

#include <functional>

class EditorBuffer;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

// "HTML Tidy": the user's Tidy choices and the command that runs Tidy on the
// active document.
class Tftidyconfig : public QDialog
{
    Q_OBJECT
public:
    // `request` carries what the run needs besides the choices (Tidy's path,
    // the document's encoding, how to show the log).
    Tftidyconfig(EditorBuffer &editor, const TidyRunRequest &request, int rightEdge,
                 QWidget *parent = nullptr);

    void LoadControls();
    void StoreControls();
    void UpdateEnabledControls();
    bool WriteConfigFile(const QString &fileName);
    bool RunTidy();

    // The choices as the controls show them.
    TTidyConfig controlsConfig() const;

    QCheckBox *check(const char *name) const;
    QComboBox *combo(const char *name) const;
    QSpinBox *spin(const char *name) const;
    QLineEdit *edit(const char *name) const;
    QPushButton *button(const char *name) const;
    QTabWidget *pages() const { return m_pages; }

private:
    void bStandardClick();
    void bSaveClick();
    void bStartClick();
    void bBrowseClick();

    EditorBuffer &m_editor;
    TidyRunRequest m_request;
    int m_rightEdge;
    QTabWidget *m_pages = nullptr;
    QHash<QString, QWidget *> m_controls;
};
