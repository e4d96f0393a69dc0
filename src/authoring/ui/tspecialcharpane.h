#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class IniFile;
class QComboBox;
class QStatusBar;
class QToolButton;
class TEntityViewer;

// The "Sonderzeichen" tab of the file-manager pane: the Unicode toggle, the
// group list, the character grid and a status line with the hint of the cell
// under the mouse.
class TSpecialCharPane : public QWidget
{
    Q_OBJECT
public:
    explicit TSpecialCharPane(QWidget *parent = nullptr);
    ~TSpecialCharPane() override;

    // Reads the groups of the special-character file and shows the first. False
    // when the file is missing or holds no group: the tab is then hidden.
    bool LoadSpecialCharacters(const QString &fileName);

    // The text to insert for a double-clicked entry (the main window inserts it
    // replacing the selection).
    std::function<void(const QString &)> onInsertEntity;

    QToolButton *sbEntitiesUnicode = nullptr;
    QComboBox *cbSpecCharGroups = nullptr;
    TEntityViewer *EntityViewer = nullptr;
    QStatusBar *stbrEntityViewer = nullptr;

private:
    void cbSpecCharGroupsChange(int index);

    std::unique_ptr<IniFile> m_file;
};
