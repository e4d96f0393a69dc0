#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QListWidget;

// Lists the modified documents and asks which of them to save.
class Tfunsaved : public QDialog
{
    Q_OBJECT
public:
    explicit Tfunsaved(const QStringList &fileNames, QWidget *parent = nullptr);

    QListWidget *clbunsavedfiles() const { return m_list; }
    QStringList checkedFiles() const;
    void setAllChecked(bool checked);

    // The ticked names when accepted; nothing when cancelled. No dialog for an
    // empty list.
    static std::optional<QStringList> ask(const QStringList &fileNames, QWidget *parent = nullptr);

private:
    QListWidget *m_list;
};
