#pragma once

#include "authoring/taginspector.h"

#include <QWidget>

#include <functional>

class QTableWidget;

// The side pane's page "TagInspector": one row per attribute of the tag at the
// caret. A text is written back when Enter is pressed or the field loses the
// focus, a check box when it is clicked, a colour when one is chosen.
class TTagInspector : public QWidget
{
    Q_OBJECT
public:
    explicit TTagInspector(QWidget *parent = nullptr);

    // The active sheet's editor and identity; nullptr when there is none.
    std::function<EditorBuffer *()> activeEditor;
    std::function<const void *()> activeSheet;
    std::function<bool()> activeXhtml;

    void RefreshTagInspector();
    const TagInspectorModel &model() const { return m_model; }
    QTableWidget *grid() const { return m_grid; }

protected:
    // Shown again (the side pane reopened): the caret may have moved meanwhile.
    void showEvent(QShowEvent *event) override;

private:
    void rebuildRows();
    void fillValues(bool discardTyping = false);
    void commitText(int row, const QString &text);
    void commitChecked(int row, bool checked);

    TagInspectorModel m_model;
    QTableWidget *m_grid;
    bool m_writing = false;   // the pane's own write-back must not refresh it
};
