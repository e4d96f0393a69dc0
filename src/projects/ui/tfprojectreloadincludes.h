#pragma once

#include <QDialog>

class DocumentList;
class QLabel;
class QListWidget;

// "Includes neu laden": the project's pages, style sheets and scripts, each
// ticked; OK updates the include blocks of the ticked ones.
class Tfprojectreloadincludes : public QDialog
{
    Q_OBJECT
public:
    Tfprojectreloadincludes(DocumentList *documents, QWidget *parent = nullptr);

    QListWidget *clbFiles() const { return m_files; }
    QLabel *lstatus() const { return m_status; }
    // The update; the dialog closes with OK afterwards, failures or not.
    void bOkClick();

    // "Includes aktualisieren".
    static void Includesaktualisieren1Click(DocumentList *documents, QWidget *parent);

private:
    DocumentList *m_documents;
    QListWidget *m_files = nullptr;
    QLabel *m_status = nullptr;
};
