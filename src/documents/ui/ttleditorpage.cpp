#include "documents/ui/ttleditorpage.h"

#include "common/colors.h"
#include "common/config.h"
#include "documents/editorsheet.h"
#include "documents/ui/scintillabuffer.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

TTLHintWindow::TTLHintWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TTLHintWindow::showHint(const QString &text, const QColor &background,
                             const QColor &foreground, const QRect &screenRect)
{
    m_text = text;
    m_background = background;
    m_foreground = foreground;
    setGeometry(screenRect);
    show();
    update();
}

void TTLHintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    p.setPen(m_foreground);
    p.drawText(rect().adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               m_text);
}

namespace {

// Without assistive technology running, the control is announced as a plain
// editable widget; its own interface would be told the caret's character index
// from the start of the text after every key.
QAccessibleInterface *plainEditorAccessible(const QString &key, QObject *object)
{
    if (key != QLatin1String(TTLSourceEdit::staticMetaObject.className()) || QAccessible::isActive())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::EditableText);
}

} // namespace

TTLSourceEdit::TTLSourceEdit(QWidget *parent)
    : QsciScintilla(parent)
    , m_changed(new QTimer(this))
    , m_styleLater(new QTimer(this))
    , m_styleSlice(new QTimer(this))
{
    using B = QsciScintillaBase;
    // The control answers every reported insertion by counting the characters
    // in front of it, and the lexer reports every line it styles; the "before"
    // reports of changes to the text are all this program listens to.
    SendScintilla(B::SCI_SETMODEVENTMASK, B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE);
    m_changed->setSingleShot(true);
    m_changed->setInterval(0);
    connect(m_changed, &QTimer::timeout, this, &QsciScintilla::textChanged);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) {
                if (type & (B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE)) {
                    m_changed->start();
                    m_styleSlice->stop();
                    m_styleLater->start();
                }
            });
    // Only what is shown is styled on the spot (in the control's idle time
    // when a jump lands far behind the styled text), never the whole page on
    // a key; the rest follows in the background.
    SendScintilla(B::SCI_SETIDLESTYLING, B::SC_IDLESTYLING_TOVISIBLE);
    m_styleLater->setSingleShot(true);
    m_styleLater->setInterval(300);
    connect(m_styleLater, &QTimer::timeout, m_styleSlice, qOverload<>(&QTimer::start));
    m_styleSlice->setInterval(0);
    connect(m_styleSlice, &QTimer::timeout, this, &TTLSourceEdit::styleSlice);
    // Installed after the control's own factory (its first instance installs
    // it), so that this one is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(plainEditorAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// A lexer class or one of the control's own chosen by name (VBScript); plain
// text has none.
bool TTLSourceEdit::styledByLexer()
{
    using B = QsciScintillaBase;
    const long id = SendScintilla(B::SCI_GETLEXER);
    return id != B::SCLEX_CONTAINER && id != B::SCLEX_NULL;
}

long TTLSourceEdit::styledThrough()
{
    using B = QsciScintillaBase;
    const long endStyled = SendScintilla(B::SCI_GETENDSTYLED);
    // The control lowers its mark to every change and to a new lexer; without
    // lines styled ahead its mark is the whole truth.
    m_styledThrough = m_styledAhead ? qMin(m_styledThrough, endStyled) : endStyled;
    return m_styledThrough;
}

void TTLSourceEdit::paintEvent(QPaintEvent *event)
{
    styleShownLines();
    QsciScintilla::paintEvent(event);
}

// Lines shown far behind the styled text (a jump, a search hit, the scroll
// bar dragged) are styled on their own, from the lexer's default state. The
// control would style everything in front of them first, twenty milliseconds
// on every paint until it got there; the background slices put the guessed
// styles right when they pass.
void TTLSourceEdit::styleShownLines()
{
    using B = QsciScintillaBase;
    if (!styledByLexer())
        return;
    // About a millisecond of styling: a nearer gap the control closes itself.
    constexpr long nearGap = 16 * 1024;
    styledThrough(); // our mark before the control's moves
    const long endStyled = SendScintilla(B::SCI_GETENDSTYLED);
    const long firstShown = SendScintilla(B::SCI_GETFIRSTVISIBLELINE);
    const long firstLine = SendScintilla(B::SCI_DOCLINEFROMVISIBLE, firstShown);
    const long from = SendScintilla(B::SCI_POSITIONFROMLINE, firstLine);
    if (from - endStyled < nearGap)
        return;
    const long lastLine = SendScintilla(B::SCI_DOCLINEFROMVISIBLE,
                                        firstShown + SendScintilla(B::SCI_LINESONSCREEN) + 1);
    const long to = lastLine + 1 >= SendScintilla(B::SCI_GETLINECOUNT)
        ? SendScintilla(B::SCI_GETLENGTH)
        : SendScintilla(B::SCI_POSITIONFROMLINE, lastLine + 1);
    m_styledAhead = true;
    SendScintilla(B::SCI_COLOURISE, from, to);
}

void TTLSourceEdit::styleSlice()
{
    using B = QsciScintillaBase;
    const long length = SendScintilla(B::SCI_GETLENGTH);
    const long styled = styledThrough();
    if (styled >= length || !styledByLexer()) {
        m_styledAhead = false;
        m_styleSlice->stop();
        return;
    }
    const long endStyled = SendScintilla(B::SCI_GETENDSTYLED);
    const long line = SendScintilla(B::SCI_LINEFROMPOSITION, styled);
    const long from = SendScintilla(B::SCI_POSITIONFROMLINE, line);
    const long to = line + m_sliceLines >= SendScintilla(B::SCI_GETLINECOUNT)
        ? length
        : SendScintilla(B::SCI_POSITIONFROMLINE, line + m_sliceLines);
    QElapsedTimer t;
    t.start();
    SendScintilla(B::SCI_COLOURISE, from, to);
    m_styledThrough = to;
    // The lexer leaves the control's mark behind the slice; lines styled
    // ahead keep counting as styled so that the control does not redo them.
    if (endStyled > to)
        SendScintilla(B::SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0L);
    // About two milliseconds a slice, whatever a line costs here.
    const qint64 ns = t.nsecsElapsed();
    if (ns < 1000000)
        m_sliceLines = qMin<long>(m_sliceLines * 2, 1 << 16);
    else if (ns > 3000000)
        m_sliceLines = qMax<long>(m_sliceLines / 2, 16);
}

QVariant TTLSourceEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    using B = QsciScintillaBase;
    auto *self = const_cast<TTLSourceEdit *>(this);
    switch (query) {
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText: {
        const long pos = self->SendScintilla(query == Qt::ImAnchorPosition ? B::SCI_GETANCHOR
                                                                          : B::SCI_GETCURRENTPOS);
        const long caretLine = self->SendScintilla(B::SCI_LINEFROMPOSITION,
                                                   self->SendScintilla(B::SCI_GETCURRENTPOS));
        const long start = self->SendScintilla(B::SCI_POSITIONFROMLINE, caretLine);
        const long end = self->SendScintilla(B::SCI_GETLINEENDPOSITION, caretLine);
        if (query == Qt::ImSurroundingText)
            return QString::fromUtf8(self->bytes(int(start), int(end)).chopped(1));
        // An anchor on another line is reported at the nearer end of the caret line.
        const long at = qBound(start, pos, end);
        return int(self->SendScintilla(B::SCI_COUNTCODEUNITS, start, at));
    }
    case Qt::ImCurrentSelection: {
        // Nothing an input method does with a selection justifies copying a large one.
        const long from = self->SendScintilla(B::SCI_GETSELECTIONSTART);
        const long to = self->SendScintilla(B::SCI_GETSELECTIONEND);
        return to - from <= 65536 ? QsciScintilla::inputMethodQuery(query) : QVariant(QString());
    }
    default:
        return QsciScintilla::inputMethodQuery(query);
    }
}

TTLEditorPage::TTLEditorPage(QWidget *parent)
    : QWidget(parent)
    , m_editor(new TTLSourceEdit(this))
    , m_hint(new TTLHintWindow(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setUtf8(true);
    m_editor->setTabIndents(true);
    m_editor->setTabWidth(2);
    m_editor->setMarginType(0, QsciScintilla::NumberMargin);
    // Bookmarks 0 to 9 are markers 0 to 9, shown as their digit.
    m_editor->setMarginType(1, QsciScintilla::SymbolMargin);
    m_editor->setMarginWidth(1, 14);
    m_editor->setMarginMarkerMask(1, 0x3FF);
    for (int n = 0; n < 10; ++n) {
        m_editor->markerDefine(char('0' + n), n);
        m_editor->setMarkerBackgroundColor(QColor(0x18, 0x34, 0x80), n);
        m_editor->setMarkerForegroundColor(Qt::white, n);
    }
    m_editor->setMouseTracking(true);
    m_editor->viewport()->setMouseTracking(true);
    m_editor->viewport()->installEventFilter(this);
    m_editor->installEventFilter(this);
    m_buffer = std::make_unique<ScintillaBuffer>(m_editor);

    connect(m_editor, &QsciScintilla::textChanged, this, [this] {
        updateGutterDigits();
        hideHint();
        Q_EMIT statusChanged();
    });
    connect(m_editor, &QsciScintilla::cursorPositionChanged, this, &TTLEditorPage::statusChanged);
    connect(m_editor, &QsciScintilla::selectionChanged, this, &TTLEditorPage::statusChanged);
    connect(m_editor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        // The first change after a load or save makes the document modified,
        // at once: the control leaves its save point before the text changes.
        if (modified && sheet && !sheet->Modified)
            sheet->Modified = true;
        Q_EMIT statusChanged();
    });
    updateGutterDigits();
}

TTLEditorPage::~TTLEditorPage() = default;

std::unique_ptr<ScintillaBuffer> TTLEditorPage::takeBuffer()
{
    return std::move(m_buffer);
}

void TTLEditorPage::updateGutterDigits()
{
    // A fixed gutter width is the user's choice.
    const TTLEditorOptions &o = EditorOptions;
    if (!o.GutterVisible || !o.GutterAutoSize || !o.GutterShowLineNumbers)
        return;
    const int digits = int(QString::number(m_editor->lines()).size());
    if (digits == m_gutterDigits)
        return;
    m_gutterDigits = digits;
    m_editor->setMarginWidth(0, QString(digits + 1, u'0'));
}

bool TTLEditorPage::colorHintFor(const QString &word, QColor &background, QColor &foreground)
{
    if (word.size() != 7 || !word.startsWith(u'#'))
        return false;
    bool ok = false;
    const uint rgb = word.mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    background = QColor(r, g, b);
    foreground = QColor((r + 128) % 256, (g + 128) % 256, (b + 128) % 256);
    return true;
}

void TTLEditorPage::hideHint()
{
    m_hint->hide();
}

bool TTLEditorPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && watched == m_editor->viewport()) {
        if (!sheet || !sheet->ShowColorHints) {
            hideHint();
            return false;
        }
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint pos = me->position().toPoint();
        const long p = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                               pos.x(), pos.y());
        QString word;
        if (p >= 0) {
            // A colour word is "#" and hex digits; take the run around the mouse.
            const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, p, true);
            const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, p, true);
            long from = start;
            if (from > 0 && m_editor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, from - 1) == '#')
                --from;
            word = QString::fromUtf8(m_editor->bytes(int(from), int(end)));
            if (word.endsWith(QChar(0)))
                word.chop(1);
        }
        QColor bg, fg;
        if (colorHintFor(word, bg, fg)) {
            const QPoint g = m_editor->viewport()->mapToGlobal(pos);
            m_hint->showHint(word, bg, fg, QRect(QPoint(g.x() + 5, g.y() + 10),
                                                 QPoint(g.x() + 70, g.y() + 25)));
        } else {
            hideHint();
        }
    } else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Leave) {
        hideHint();
    }
    return QWidget::eventFilter(watched, event);
}
