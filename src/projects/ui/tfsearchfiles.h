#pragma once

#include "projects/filesearch.h"

#include <QDialog>

class CheckableFolderModel;
class FolderTree;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QTreeView;

// "Dateiübergreifendes Suchen" and, with `replace`, "Dateiübergreifendes
// Ersetzen": the text, the scope with its exclusions, and the options.
class Tfsearchfiles : public QDialog
{
    Q_OBJECT
public:
    // `openFiles` are the paths of the open documents' files.
    Tfsearchfiles(bool replace, const QStringList &openFiles, const QString &activeFile,
                  QWidget *parent = nullptr);

    QPlainTextEdit *msearchtext = nullptr;
    QPlainTextEdit *mreplacetext = nullptr;
    QRadioButton *rbopenfiles = nullptr;
    QRadioButton *rbdir = nullptr;
    QRadioButton *rbproject = nullptr;
    QLineEdit *edirectory = nullptr;
    QCheckBox *cbincludesubdirs = nullptr;
    QListWidget *clbOpenFiles = nullptr;
    FolderTree *stDir = nullptr;
    CheckableFolderModel *dirModel = nullptr;
    QCheckBox *cbcase = nullptr;
    QCheckBox *cbskiptags = nullptr;
    QCheckBox *cbexcludebinary = nullptr;
    QCheckBox *cbconvertentities = nullptr;
    QCheckBox *cbusemask = nullptr;
    QComboBox *cbmask = nullptr;
    QLineEdit *ebackup = nullptr;
    QCheckBox *cbbackup = nullptr;

    FileSearchOptions options() const;
    // The files to work on, exclusions applied; empty with a message shown when
    // the folder does not exist (`ok` false).
    QStringList fileList(bool *ok) const;
    // The folder backups mirror their paths from.
    QString baseFolder() const;
    bool isReplace() const { return m_replace; }

    void bstartClick();
    void scopeChanged();
    void folderChanged();

private:
    void readStored();
    void writeStored() const;

    bool m_replace;
    QStringList m_openFiles;
    QStackedWidget *m_exclusions = nullptr;
};
