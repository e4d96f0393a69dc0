/*
 * Asks for a line number to jump to and shows the text of the chosen line below it; the caret
 * moves only when the dialog is accepted. The spin box starts at the caret's line counted from 1,
 * and its range ends at the buffer's line count.
 */
#include "documents/ui/tfgoto.h"

#include "common/editorbuffer.h"
#include "documents/editorsheet.h"
#include "documents/search.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

Tfgoto::Tfgoto(const EditorBuffer &buffer, QWidget *parent)
    : QDialog(parent)
    , m_buffer(buffer)
    , m_line(new QSpinBox(this))
    , m_lineText(new QLineEdit(this))
{
    setObjectName(QStringLiteral("fgoto"));
    setWindowTitle(QStringLiteral("Gehe zu Zeile"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_line->setObjectName(QStringLiteral("seLine"));
    // At least 1, so that the range stays valid even when the buffer reports no lines.
    m_line->setRange(1, qMax(1, buffer.lineCount()));
    m_line->setValue(buffer.caretLine() + 1);
    form->addRow(QStringLiteral("Springe zu Zeile:"), m_line);
    m_lineText->setObjectName(QStringLiteral("eLineText"));
    m_lineText->setToolTip(QStringLiteral("Der Text in der Zeile (kann bearbeitet werden)"));
    m_lineText->setMinimumWidth(320);
    m_lineText->setText(buffer.line(buffer.caretLine()));
    form->addRow(m_lineText);
    layout->addLayout(form);

    // Refreshes the line text on each change; numbers outside the buffer's lines keep the old
    // text.
    connect(m_line, &QSpinBox::valueChanged, this, [this](int line) {
        if (line >= 1 && line <= m_buffer.lineCount())
            m_lineText->setText(m_buffer.line(line - 1));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("bok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("bcancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Selected and focused, so that typing a number replaces the proposed one at once.
    m_line->selectAll();
    m_line->setFocus();
}

bool ShowGotoDialog(QWidget *parent, TTLEditorSheet &sheet)
{
    EditorBuffer &buffer = sheet.editor();
    Tfgoto dialog(buffer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The edited line text is only a look at the line; it is not written back.
    GotoLine(buffer, dialog.seLine()->value());
    return true;
}
