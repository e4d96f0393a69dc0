/*
 * Extends the search dialog with a replacement combo in the second field row and a confirmation
 * check box at the end of the options. setFields and readFields call the base version first and
 * then handle these two extra fields.
 */
#include "documents/ui/ttextreplacedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TTextReplaceDialog::TTextReplaceDialog(QWidget *parent)
    : TTextSearchDialog(parent)
    , m_replaceText(new QComboBox(this))
    , m_confirmReplace(new QCheckBox(QString::fromUtf16(u"Ersetzen bestätigen"), this))
{
    setObjectName(QStringLiteral("TextReplaceDialog"));
    setWindowTitle(QStringLiteral("Ersetzen..."));
    m_replaceText->setObjectName(QStringLiteral("cbReplaceText"));
    m_replaceText->setEditable(true);
    m_replaceText->setInsertPolicy(QComboBox::NoInsert);
    auto *label = new QLabel(QStringLiteral("&Ersetzen mit:"), this);
    label->setBuddy(m_replaceText);
    // Row 1 of the base grid, directly under the search text in row 0.
    m_fieldRows->addWidget(label, 1, 0);
    m_fieldRows->addWidget(m_replaceText, 1, 1);
    m_confirmReplace->setObjectName(QStringLiteral("cbConfirmReplace"));
    m_optionRows->addWidget(m_confirmReplace);
    // The combo is created after the base dialog's buttons, so without this Tab would reach it
    // last.
    setTabOrder(cbSearchText(), m_replaceText);
}

void TTextReplaceDialog::setFields(const SearchDialogFields &fields)
{
    TTextSearchDialog::setFields(fields);
    // Filled the same way as the search text: history items, then the current text, selected.
    SetComboHistory(m_replaceText, fields.replaceHistory, fields.replaceText);
    m_confirmReplace->setChecked(fields.confirmReplace);
}

void TTextReplaceDialog::readFields(SearchDialogFields &fields) const
{
    TTextSearchDialog::readFields(fields);
    // currentText is the edit text, so typed text counts even if it is not in the history.
    fields.replaceText = m_replaceText->currentText();
    fields.confirmReplace = m_confirmReplace->isChecked();
}
