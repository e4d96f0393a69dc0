/*
 * Shows the tag at the caret as a two-column grid of captions and editors, and writes edits back
 * into the editor. TagInspectorModel holds the rows: RefreshTagInspector asks it to re-read the
 * active editor, recreates the widgets only when the model reports a changed row set, and
 * otherwise only updates the values. Edits go through commitText or commitChecked, which raise
 * m_writing while the model writes, so a refresh reached during the write is skipped, and then
 * refresh once themselves. The editor, sheet and XHTML flag come from callbacks; an unset callback
 * counts as no editor, no sheet and HTML.
 */
#include "authoring/ui/ttaginspector.h"

#include "authoring/ui/choosecolor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The row's edit; remembers the value shown so that only a real change counts.
QLineEdit *rowEdit(QTableWidget *grid, int row)
{
    // A value cell is either the edit itself or a composite of an edit and a chooser button;
    // check-box cells give nullptr.
    QWidget *cell = grid->cellWidget(row, 1);
    if (auto *e = qobject_cast<QLineEdit *>(cell))
        return e;
    return cell ? cell->findChild<QLineEdit *>() : nullptr;
}

} // namespace

TTagInspector::TTagInspector(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TagInspector"));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("TagInspectorGrid"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // Every row is fixed at 18 pixels and cannot be resized by the user.
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setColumnWidth(0, 95);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The value column takes what is left of a narrow pane; no sideways scrolling.
    m_grid->horizontalHeader()->setMinimumSectionSize(20);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A focused field would otherwise scroll the names out of sight.
    QScrollBar *sideways = m_grid->horizontalScrollBar();
    // Any sideways scroll is undone at once; resetting to 0 fires the signal again, which then
    // stops because the value is 0.
    connect(sideways, &QScrollBar::valueChanged, sideways, [sideways](int value) {
        if (value != 0)
            sideways->setValue(0);
    });
    // All editing happens in the cell widgets; the items are only captions.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

void TTagInspector::RefreshTagInspector()
{
    // A refresh during the pane's own write-back would refill fields in the middle of a commit;
    // the commit refreshes afterwards instead.
    if (m_writing)
        return;
    EditorBuffer *editor = activeEditor ? activeEditor() : nullptr;
    if (!editor) {
        // With no editor the grid is emptied.
        m_model.clear();
        rebuildRows();
        return;
    }
    // Painting is paused so that rebuilding and refilling appear as one step.
    m_grid->setUpdatesEnabled(false);
    // The old tag's identity is taken before refresh, so sameTagAs can compare it with the new
    // one.
    const void *sheet = m_model.sheet();
    const bool hadTag = m_model.hasTag();
    const int start = m_model.tagStart();
    // Widgets are recreated only when refresh reports a changed row set; otherwise the existing
    // fields, and the focus in them, stay.
    if (m_model.refresh(*editor, activeSheet ? activeSheet() : nullptr))
        rebuildRows();
    // Text typed for one tag is never carried over to another (another sheet
    // became active while the field kept the focus).
    fillValues(!m_model.sameTagAs(sheet, hadTag, start));
    m_grid->setUpdatesEnabled(true);
}

void TTagInspector::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // With a selection in the editor, showing the pane triggers no refresh.
    if (EditorBuffer *editor = activeEditor ? activeEditor() : nullptr; editor && !editor->hasSelection())
        RefreshTagInspector();
}

void TTagInspector::rebuildRows()
{
    const QList<InspectorRow> &rows = m_model.rows();
    // Dropping to zero rows first removes every old cell widget, so no widget of one row kind
    // survives into a row of another kind.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto *caption = new QTableWidgetItem(rows[i].caption);
        caption->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(i, 0, caption);
        QFont larger = font();
        // Values are shown one point larger than the pane's font.
        larger.setPointSizeF(larger.pointSizeF() + 1);
        if (rows[i].kind == InspectorRowKind::CheckBox) {
            auto *box = new QCheckBox;
            box->setObjectName(rows[i].caption);
            // clicked comes only from the user, so setChecked in fillValues never writes back.
            connect(box, &QCheckBox::clicked, this, [this, i](bool on) { commitChecked(i, on); });
            m_grid->setCellWidget(i, 1, box);
            continue;
        }
        auto *edit = new QLineEdit;
        edit->setObjectName(rows[i].caption);
        edit->setFrame(false);
        edit->setFont(larger);
        // editingFinished: Enter or leaving the field; typing alone writes nothing.
        connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] {
            // isModified is set only by typing, and setText in fillValues clears it, so leaving an
            // untouched field writes nothing.
            if (edit->isModified()) {
                // Cleared before committing, because the commit's refresh treats a modified field
                // as holding typing.
                edit->setModified(false);
                commitText(i, edit->text());
            }
        });
        if (rows[i].kind == InspectorRowKind::Text) {
            m_grid->setCellWidget(i, 1, edit);
            continue;
        }
        // Colour rows put the edit and a "..." chooser button side by side in one cell.
        auto *cell = new QWidget;
        auto *l = new QHBoxLayout(cell);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(edit, 1);
        auto *more = new QToolButton;
        more->setObjectName(rows[i].caption + QStringLiteral(".choose"));
        more->setText(QStringLiteral("..."));
        more->setFixedWidth(18);
        l->addWidget(more);
        connect(more, &QToolButton::clicked, this, [this, i, edit] {
            // The dialog opens on the field's current colour. Cancelling writes nothing; a chosen
            // colour replaces the text and is written at once, without waiting for Enter.
            if (const std::optional<TColor> c = ChooseTagColor(this, HtmlToColor(edit->text()))) {
                edit->setText(ColorToHtml(*c));
                commitText(i, edit->text());
            }
        });
        m_grid->setCellWidget(i, 1, cell);
    }
}

void TTagInspector::fillValues(bool discardTyping)
{
    const QList<InspectorRow> &rows = m_model.rows();
    // Bounded by both counts, so a model and grid of different lengths never index past either.
    for (int i = 0; i < rows.size() && i < m_grid->rowCount(); ++i) {
        if (auto *box = qobject_cast<QCheckBox *>(m_grid->cellWidget(i, 1))) {
            box->setChecked(rows[i].checked);
        } else if (QLineEdit *edit = rowEdit(m_grid, i)) {
            // A field being typed into keeps the user's text.
            const bool typing = edit->hasFocus() && edit->isModified() && !discardTyping;
            // A field is reset when its text differs from the model or it still holds typing, for
            // example typing discarded because another tag is now shown.
            if (!typing && (edit->text() != rows[i].value || edit->isModified())) {
                edit->setText(rows[i].value);
                edit->setModified(false);
            }
        }
    }
}

void TTagInspector::commitText(int row, const QString &text)
{
    EditorBuffer *editor = activeEditor ? activeEditor() : nullptr;
    if (!editor)
        return;
    // Raised around the write so that refreshes during the editor change are ignored.
    m_writing = true;
    m_model.commitText(*editor, activeSheet ? activeSheet() : nullptr, row, text,
                       activeXhtml && activeXhtml());
    m_writing = false;
    RefreshTagInspector();
}

void TTagInspector::commitChecked(int row, bool checked)
{
    EditorBuffer *editor = activeEditor ? activeEditor() : nullptr;
    if (!editor)
        return;
    m_writing = true;
    m_model.commitChecked(*editor, activeSheet ? activeSheet() : nullptr, row, checked,
                          activeXhtml && activeXhtml());
    m_writing = false;
    RefreshTagInspector();
}
