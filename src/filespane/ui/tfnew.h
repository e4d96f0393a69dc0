#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;

// What the new-document dialogs need to know of the open project.
struct NewDocumentProject {
    bool open = false;
    QString name;
    QString author;
    QString folder;
    QStringList templates;
};

// "Neues Dokument": an HTML skeleton with title and meta data, or a template.
class Tfnew : public QDialog
{
    Q_OBJECT
public:
    Tfnew(const NewDocumentProject &project, QWidget *parent = nullptr);

    // Makes the new untitled document; `addToProject` marks it to join the
    // project at its first save.
    std::function<void(const QString &text, bool addToProject)> createDocument;

    QLineEdit *etitel = nullptr;
    QLineEdit *eautor = nullptr;
    QLineEdit *edesc = nullptr;
    QLineEdit *ekeys = nullptr;
    QComboBox *eversion = nullptr;
    QCheckBox *cbusetemplate = nullptr;
    QLineEdit *etemplate = nullptr;
    QToolButton *spmoretemplates = nullptr;
    QMenu *templateMenu = nullptr;
    QCheckBox *cbaddtoproject = nullptr;

    void bcreateClick();
    void bemptyClick();
    void chooseTemplateFile();

    // The registry key of the stored version text.
    static QString storedKey();
};
