#pragma once

#include "filespane/newdocument.h"
#include "filespane/ui/tfnew.h"

#include <QDialog>

#include <optional>

class QLabel;
class QListWidget;
class QTabWidget;

// The gallery "Objekte": the standard objects, the open project's templates
// and the user's own objects.
class Tfobjects : public QDialog
{
    Q_OBJECT
public:
    Tfobjects(const QString &objectsFolder, const NewDocumentProject &project, QWidget *parent = nullptr);

    // The standard objects in gallery order.
    enum Standard { ImportAscii, ImportRtf, EmptyPage, Php, NewProject, PageAssistant, XmlSkeleton };
    struct Choice {
        std::optional<Standard> standard;
        QString file; // a project or user object
    };
    // What was chosen with OK (nothing after "Abbrechen").
    std::optional<Choice> chosen() const { return m_chosen; }

    QTabWidget *pages() const { return m_pages; }
    QListWidget *standardList() const { return m_standard; }
    QListWidget *projectList() const { return m_project; }
    QListWidget *userList() const { return m_user; }
    QLabel *description() const { return m_description; }
    void okClick();

private:
    QListWidget *newPage(const QString &caption, const char *name);
    QTabWidget *m_pages = nullptr;
    QListWidget *m_standard = nullptr;
    QListWidget *m_project = nullptr;
    QListWidget *m_user = nullptr;
    QLabel *m_description = nullptr;
    QList<TUserObject> m_userObjects;
    std::optional<Choice> m_chosen;
};
