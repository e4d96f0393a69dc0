/*
 * Builds the search dialog and connects it to the search routines. ShowSearchDialog gives the
 * engine a callback that creates the search or the replace dialog, fills it from
 * SearchDialogFields, runs it modally and writes the fields back only when accepted. The engine
 * also gets a SearchUi: its confirm goes to a ConfirmReplacePrompt and its setBusy switches the
 * wait cursor. SearchAgain uses the same SearchUi without any dialog. The field grid and the
 * option layout are protected so that the replace dialog can add its widgets to them.
 */
#include "documents/ui/ttextsearchdialog.h"

#include "documents/editorsheet.h"
#include "documents/ui/tconfirmreplacedialog.h"
#include "documents/ui/ttextreplacedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Creates a named check box under parent and appends it to the layout.
QCheckBox *addCheckBox(QVBoxLayout *layout, QWidget *parent, const char16_t *caption,
                       const char *name)
{
    auto *box = new QCheckBox(QString::fromUtf16(caption), parent);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    return box;
}

// The hourglass while the editor searches; the confirmation switches it off
// while it waits for an answer.
void setBusyCursor(bool busy)
{
    // Qt stacks override cursors, so each call with true must be matched by one with false, or the
    // wait cursor remains.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

SearchUi searchUiFor(ConfirmReplacePrompt &prompt)
{
    SearchUi ui;
    // Captures the prompt by reference: the SearchUi must not outlive it, and both callers keep
    // the prompt on the stack for the whole call.
    ui.confirm = [&prompt](EditorBuffer &buffer, int from, int to, const QString &found) {
        return prompt(buffer, from, to, found);
    };
    ui.setBusy = setBusyCursor;
    return ui;
}

} // namespace

// The two layouts are created without a parent; they get one when they are added to the dialog's
// layout or to the group box.
TTextSearchDialog::TTextSearchDialog(QWidget *parent)
    : QDialog(parent)
    , m_fieldRows(new QGridLayout)
    , m_optionRows(new QVBoxLayout)
    , m_searchText(new QComboBox(this))
{
    setObjectName(QStringLiteral("TextSearchDialog"));
    setWindowTitle(QStringLiteral("Suchen..."));
    auto *layout = new QVBoxLayout(this);

    m_searchText->setObjectName(QStringLiteral("cbSearchText"));
    m_searchText->setEditable(true);
    m_searchText->setInsertPolicy(QComboBox::NoInsert);
    // Gives the combo a minimum width of about 30 characters.
    m_searchText->setMinimumContentsLength(30);
    auto *searchLabel = new QLabel(QStringLiteral("&Suchen nach:"), this);
    searchLabel->setBuddy(m_searchText);
    m_fieldRows->addWidget(searchLabel, 0, 0);
    m_fieldRows->addWidget(m_searchText, 0, 1);
    m_fieldRows->setColumnStretch(1, 1);
    layout->addLayout(m_fieldRows);

    auto *groups = new QHBoxLayout;
    auto *options = new QGroupBox(QStringLiteral("Optionen"), this);
    options->setObjectName(QStringLiteral("gbSearchOptions"));
    // The group box takes ownership of m_optionRows here, before the check boxes are added to it.
    options->setLayout(m_optionRows);
    m_caseSensitive = addCheckBox(m_optionRows, options, u"Groß-/Kleinschreibung", "cbSearchCaseSensitive");
    m_wholeWords = addCheckBox(m_optionRows, options, u"Nur ganz Wörter", "cbSearchWholeWords");
    m_fromCaret = addCheckBox(m_optionRows, options, u"Suche ab Cursorposition", "cbSearchFromCursor");
    m_selectionOnly = addCheckBox(m_optionRows, options, u"Nur markierter Text", "cbSearchSelectedOnly");
    groups->addWidget(options);

    auto *direction = new QGroupBox(QStringLiteral("Such-Richtung"), this);
    direction->setObjectName(QStringLiteral("rgSearchDirection"));
    auto *directionRows = new QVBoxLayout(direction);
    m_forward = new QRadioButton(QString::fromUtf16(u"Vorwärts"), direction);
    m_forward->setObjectName(QStringLiteral("rbForward"));
    m_backward = new QRadioButton(QString::fromUtf16(u"&Rückwärts"), direction);
    m_backward->setObjectName(QStringLiteral("rbBackward"));
    // Forward is the default until setFields sets the stored direction.
    m_forward->setChecked(true);
    directionRows->addWidget(m_forward);
    directionRows->addWidget(m_backward);
    directionRows->addStretch();
    groups->addWidget(direction, 0, Qt::AlignTop);
    layout->addLayout(groups);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_searchText->setFocus();
}

void TTextSearchDialog::setFields(const SearchDialogFields &fields)
{
    (fields.backwards ? m_backward : m_forward)->setChecked(true);
    m_caseSensitive->setChecked(fields.caseSensitive);
    m_fromCaret->setChecked(fields.fromCaret);
    m_wholeWords->setChecked(fields.wholeWords);
    m_selectionOnly->setChecked(fields.selectionOnly);
    // Last, because SetComboHistory replaces both the items and the edit text.
    SetComboHistory(m_searchText, fields.searchHistory, fields.searchText);
}

void TTextSearchDialog::readFields(SearchDialogFields &fields) const
{
    fields.backwards = m_backward->isChecked();
    fields.caseSensitive = m_caseSensitive->isChecked();
    fields.fromCaret = m_fromCaret->isChecked();
    fields.wholeWords = m_wholeWords->isChecked();
    fields.selectionOnly = m_selectionOnly->isChecked();
    // The edit text, so a newly typed search counts even though it is not in the history.
    fields.searchText = m_searchText->currentText();
}

void SetComboHistory(QComboBox *combo, const QStringList &history, const QString &text)
{
    // Clearing first drops earlier items. Setting the edit text after addItems keeps the first
    // history entry from showing. Selecting it all lets typing replace it; a non-editable combo
    // has no line edit and skips that step.
    combo->clear();
    combo->addItems(history);
    combo->setEditText(text);
    if (combo->lineEdit())
        combo->lineEdit()->selectAll();
}

bool ShowSearchDialog(QWidget *parent, TTLEditorSheet &sheet, bool replace)
{
    // Lives until the engine returns, which keeps the reference inside SearchUi valid.
    ConfirmReplacePrompt prompt(parent);
    const auto show = [&](SearchDialogFields &fields) {
        std::unique_ptr<TTextSearchDialog> dialog;
        // A fresh dialog each time the engine calls show, deleted when the lambda returns.
        // setFields and readFields are virtual, so the replace dialog also handles its extra
        // fields.
        if (replace)
            dialog = std::make_unique<TTextReplaceDialog>(parent);
        else
            dialog = std::make_unique<TTextSearchDialog>(parent);
        dialog->setFields(fields);
        // When cancelled, it returns false and leaves the fields unchanged.
        if (dialog->exec() != QDialog::Accepted)
            return false;
        dialog->readFields(fields);
        return true;
    };
    // Calls the overload declared in search.h, which decides when to call show and how to use the
    // fields.
    return ShowSearchDialog(sheet, replace, show, searchUiFor(prompt));
}

bool SearchAgain(QWidget *parent, TTLEditorSheet &sheet)
{
    // Same prompt lifetime rule as in ShowSearchDialog.
    ConfirmReplacePrompt prompt(parent);
    return SearchAgain(sheet, searchUiFor(prompt));
}
