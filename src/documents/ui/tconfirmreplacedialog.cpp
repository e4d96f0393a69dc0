/*
 * Asks, hit by hit during a replace run, whether the hit is replaced, offering Ja, Nein, Abbrechen
 * and Alle beside the found text. ConfirmReplacePrompt creates the dialog at the first question
 * and reuses it for every later hit. It places the dialog beside the hit in a Scintilla editor, or
 * centres it over the parent otherwise. Each button stores its answer before closing the dialog,
 * and ask resets the answer to Cancel first, so closing the window any other way cancels the run.
 */
#include "documents/ui/tconfirmreplacedialog.h"

#include "documents/ui/scintillabuffer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget *parent)
    : QDialog(parent)
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowTitle(QString::fromUtf16(u"Bestätigen"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgQuestion"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text->setObjectName(QStringLiteral("lblConfirmation"));
    // Plain text, so that markup in the found text is shown as written and not rendered.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    layout->addLayout(row);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const struct {
        const char16_t *caption;
        const char *name;
        ReplaceAnswer answer;
    } rows[] = {
        {u"&Ja", "btnReplace", ReplaceAnswer::Yes},
        {u"&Nein", "btnSkip", ReplaceAnswer::No},
        {u"Abbrechen", "btnCancel", ReplaceAnswer::Cancel},
        {u"Alle", "btnReplaceAll", ReplaceAnswer::All},
    };
    for (const auto &r : rows) {
        auto *b = new QPushButton(QString::fromUtf16(r.caption), this);
        b->setObjectName(QLatin1String(r.name));
        // Only Ja is the default button, so Enter replaces the hit.
        b->setDefault(r.answer == ReplaceAnswer::Yes);
        b->setAutoDefault(r.answer == ReplaceAnswer::Yes);
        buttons->addWidget(b);
        // Copied out of the table, which lives only while the constructor runs, so that each
        // lambda keeps its own value.
        const ReplaceAnswer answer = r.answer;
        connect(b, &QPushButton::clicked, this, [this, answer] {
            m_answer = answer;
            // Cancel closes with reject and every other answer with accept; ask turns any
            // rejection into Cancel, whatever m_answer holds.
            if (answer == ReplaceAnswer::Cancel)
                reject();
            else
                accept();
        });
    }
    layout->addLayout(buttons);
}

void TConfirmReplaceDialog::setFoundText(const QString &found)
{
    m_text->setText(ConfirmReplaceText(found));
}

QString TConfirmReplaceDialog::text() const
{
    return m_text->text();
}

ReplaceAnswer TConfirmReplaceDialog::ask(const QString &found, const QPoint &position)
{
    setFoundText(found);
    adjustSize();
    move(position);
    // Reset before each question, so a reused dialog never returns the answer given for an earlier
    // hit.
    m_answer = ReplaceAnswer::Cancel;
    // The run shows the hourglass; the question needs the normal pointer.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = exec();
    QApplication::restoreOverrideCursor();
    return result == QDialog::Accepted ? m_answer : ReplaceAnswer::Cancel;
}

ConfirmReplacePrompt::ConfirmReplacePrompt(QWidget *parent)
    : m_parent(parent)
{
}

ConfirmReplacePrompt::~ConfirmReplacePrompt() = default;

ReplaceAnswer ConfirmReplacePrompt::operator()(EditorBuffer &buffer, int from, int to,
                                               const QString &found)
{
    if (!m_dialog)
        m_dialog = std::make_unique<TConfirmReplaceDialog>(m_parent);
    // Filled and sized here, before it is placed, because the position depends on the dialog's
    // size; ask sets the same text again.
    m_dialog->setFoundText(found);
    m_dialog->adjustSize();
    const QSize size = m_dialog->size();

    QPoint position;
    if (auto *scintilla = dynamic_cast<ScintillaBuffer *>(&buffer)) {
        QsciScintilla *editor = scintilla->widget();
        const long start = scintilla->positionOf(from);
        // Scrolls the hit into view, with its start taking precedence, before its coordinates are
        // read.
        editor->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, scintilla->positionOf(to), start);
        const int x = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, start));
        const int y = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, start));
        // The height of the hit's line: together with the hit's point it makes a rectangle one
        // pixel wide, which goes to ConfirmDialogPosition with the viewport's screen area.
        const int height = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT,
                                                     buffer.lineOfOffset(from)));
        QWidget *view = editor->viewport();
        const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
        const QRect hitLine(view->mapToGlobal(QPoint(x, y)), QSize(1, height));
        position = ConfirmDialogPosition(area, hitLine, size);
    } else if (m_parent) {
        const QRect area(m_parent->mapToGlobal(QPoint(0, 0)), m_parent->size());
        position = area.center() - QPoint(size.width() / 2, size.height() / 2);
    }
    return m_dialog->ask(found, position);
}
