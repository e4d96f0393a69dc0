#pragma once

#include "documents/ui/ttextsearchdialog.h"

// "Ersetzen...": the search dialog plus the replacement and its confirmation.
class TTextReplaceDialog : public TTextSearchDialog
{
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget *parent = nullptr);

    void setFields(const SearchDialogFields &fields) override;
    void readFields(SearchDialogFields &fields) const override;

    QComboBox *cbReplaceText() const { return m_replaceText; }

private:
    QComboBox *m_replaceText;
    QCheckBox *m_confirmReplace;
};
