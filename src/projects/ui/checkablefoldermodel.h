#pragma once

#include <QFileSystemModel>
#include <QSet>

#include <functional>

// A folder tree whose folders and files can be ticked; a tick covers everything
// below. Shared by the windows that let the user pick parts of a folder and by
// the file manager, which shows it without tick boxes.
class CheckableFolderModel : public QFileSystemModel
{
    Q_OBJECT
public:
    explicit CheckableFolderModel(QObject *parent = nullptr);

    void setCheckable(bool checkable) { m_checkable = checkable; }
    bool isCheckable() const { return m_checkable; }
    // Told when an in-place rename was refused (the old path, the new name).
    std::function<void(const QString &path, const QString &newName)> renameFailed;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The ticked paths themselves, without trailing "/".
    QStringList checkedPaths() const;
    void setChecked(const QString &path, bool checked);
    void clearChecked();

private:
    bool coveredByTick(const QString &path) const;
    QSet<QString> m_checked;
    bool m_checkable = true;
};
