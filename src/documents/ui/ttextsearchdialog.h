#pragma once

#include "documents/search.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class TTLEditorSheet;

// "Suchen...": the search text with its history, the options and the direction.
class TTextSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget *parent = nullptr);

    virtual void setFields(const SearchDialogFields &fields);
    virtual void readFields(SearchDialogFields &fields) const;

    QComboBox *cbSearchText() const { return m_searchText; }

protected:
    // Rows of label and field; the replace dialog adds its own below the search text.
    QGridLayout *m_fieldRows;
    // The check boxes of the group "Optionen".
    QVBoxLayout *m_optionRows;

private:
    QComboBox *m_searchText;
    QCheckBox *m_caseSensitive;
    QCheckBox *m_wholeWords;
    QCheckBox *m_fromCaret;
    QCheckBox *m_selectionOnly;
    QRadioButton *m_forward;
    QRadioButton *m_backward;
};

// Fills an editable list with its history and the current text.
void SetComboHistory(QComboBox *combo, const QStringList &history, const QString &text);

// The commands "Suchen" (replace false) and "Ersetzten" (replace true) on the
// sheet; true when something was found.
bool ShowSearchDialog(QWidget *parent, TTLEditorSheet &sheet, bool replace);
// "Weitersuchen".
bool SearchAgain(QWidget *parent, TTLEditorSheet &sheet);
