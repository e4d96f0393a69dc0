#pragma once

#include "projects/projectoptions.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;

// "Projekteinstellungen": edits every field of the open project. Created for one
// run; OK hands the fields to ApplyProjectOptions.
class Tfprojectoptions : public QDialog
{
    Q_OBJECT
public:
    explicit Tfprojectoptions(const ProjectOptionsData &data, QWidget *parent = nullptr);

    // What the fields hold now.
    ProjectOptionsData data() const;

    // Runs the dialog over the open project and applies it on OK.
    static void miProjectPropertiesClick(QWidget *parent);

    // The page buttons, reachable for tests.
    void bfilesaddClick();
    void bfilesremoveClick();
    void btemplateaddClick();
    void btemplateremoveClick();
    void btemplatedefaultClick();
    void lwfilesColumnClick(int column);

    QTreeWidget *filesTable() const { return m_files; }
    QListWidget *templateList() const { return m_templates; }
    QTabWidget *pages() const { return m_pages; }

private:
    QWidget *projectPage();
    QWidget *dataPage();
    QWidget *foldersPage();
    QWidget *templatesPage();
    QWidget *filesPage();
    QWidget *folderField(QLineEdit *&edit, const char *name);
    void addFileRow(const ProjectFileRow &row);
    QList<ProjectFileRow> fileRows() const;
    QStringList templates() const;
    void setTemplates(const QStringList &templates);

    ProjectOptionsData m_data;
    QTabWidget *m_pages = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_folder = nullptr;
    QLineEdit *m_author = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QCheckBox *m_autoFiles = nullptr;
    QCheckBox *m_standard = nullptr;
    QLineEdit *m_internet = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_copyright = nullptr;
    QPlainTextEdit *m_contact = nullptr;
    QLineEdit *m_includeDir = nullptr;
    QLineEdit *m_graphicsDir = nullptr;
    QLineEdit *m_userDir1 = nullptr;
    QLineEdit *m_userDir2 = nullptr;
    QListWidget *m_templates = nullptr;
    QTreeWidget *m_files = nullptr;
    QLineEdit *m_startPage = nullptr;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
