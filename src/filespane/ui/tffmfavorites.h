#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// "Favoriten verwalten": delete entries and move them up or down; OK hands the
// list back, "Abbrechen" drops the changes.
class Tffmfavorites : public QDialog
{
    Q_OBJECT
public:
    explicit Tffmfavorites(const QStringList &favorites, QWidget *parent = nullptr);

    QStringList favorites() const;
    QListWidget *lbfilemanager() const { return m_list; }
    void deleteClick();
    void upClick();
    void downClick();

private:
    void swapWithSelected(int offset);
    QListWidget *m_list = nullptr;
};
