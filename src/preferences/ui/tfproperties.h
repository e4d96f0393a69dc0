#pragma once

#include "common/config.h"
#include "preferences/codetemplates.h"
#include "preferences/userobjects.h"

#include <QDialog>

#include <functional>

class AutoCorrector;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QsciScintilla;

// What the preferences dialog works on besides the settings record.
struct PropertiesEnvironment {
    QString programFolder; // with a trailing "/"
    // Fills the three browser paths of AppConfig (they are empty before).
    std::function<void()> detectBrowsers;
    AutoCorrector *autoCorrect = nullptr;
    QList<TCodeTemplate> *codeTemplates = nullptr;
};

// "Einstellungen": a tree of pages over a copy of the settings. Only "OK"
// carries the copy into the program, registers the file types and writes the
// registry and the lists; "Abbrechen" leaves everything as it was.
class Tfproperties : public QDialog
{
    Q_OBJECT
public:
    explicit Tfproperties(const PropertiesEnvironment &env, QWidget *parent = nullptr);

    static const QStringList &pageNames();
    QTreeWidget *tree() const { return m_tree; }
    QStackedWidget *stack() const { return m_stack; }
    void showPage(int index);
    const TTLAppConfiguration &config() const { return m_config; }

    void bOKClick();
    void bStandardClick();
    void bDetectClick();
    void bIEClick();

    // The lists of the autocorrect, code-template and object pages.
    void bAddReplaceClick();
    void bDeleteReplaceClick();
    void bClearReplaceClick();
    void bAddTemplateClick();
    void bEditTemplateClick();
    void bDeleteTemplateClick();
    void bAddObjectClick();
    void bEditObjectClick();
    void bDeleteObjectClick();
    // Tests fill the object dialog instead of a user; it returns false for cancel.
    std::function<bool(class Tfaddedituserobject &)> runObjectDialog;
    std::function<bool(class Tfcodetemplate &)> runTemplateDialog;

private:
    QWidget *page(int index) const;
    void buildPages();
    void buildListPages();
    void toControls();
    void fromControls();
    void fillTemplates();
    void fillObjects();
    void templateSelected();
    void storeTemplateCode();
    void updateIEButton();
    QWidget *fileField(QWidget *parent, QLineEdit *&edit, const QString &title, const QString &filter);

    PropertiesEnvironment m_env;
    TTLAppConfiguration m_config;
    bool m_filling = false;

    QTreeWidget *m_tree;
    QStackedWidget *m_stack;
    QList<QPair<QCheckBox *, bool TTLAppConfiguration::*>> m_boxes;
    QButtonGroup *m_titleBar = nullptr;
    QComboBox *m_startAction = nullptr;
    QLineEdit *m_browsers[3] = {};
    QSlider *m_ccTime = nullptr;
    QCheckBox *m_noCloseTags = nullptr;
    QComboBox *m_fmDblClick = nullptr;
    QListWidget *m_highlighters = nullptr;
    QLineEdit *m_extensions = nullptr;
    QListWidget *m_standardHighlighter = nullptr;
    QLineEdit *m_standardProject = nullptr;
    QLineEdit *m_menuText = nullptr;
    QPushButton *m_ieButton = nullptr;
    bool m_ieRegistered = false;
    QLineEdit *m_documentation = nullptr;
    QSpinBox *m_maxHistory = nullptr;
    QButtonGroup *m_backupType = nullptr;
    QSpinBox *m_autoSaveTime = nullptr;
    QComboBox *m_fileFormat = nullptr;
    QCheckBox *m_saveAsUnix = nullptr;
    QPlainTextEdit *m_previewSizes = nullptr;
    QLineEdit *m_localHost = nullptr;

    QTreeWidget *m_replaceList = nullptr;
    QTreeWidget *m_templates = nullptr;
    QList<TCodeTemplate> m_templateList;
    QsciScintilla *m_templateCode = nullptr;
    int m_codeRow = -1;
    QListWidget *m_objects = nullptr;
    QList<TUserObject> m_objectList;
};
