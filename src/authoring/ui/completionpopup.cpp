/*
 * Shows the code completion list for one QScintilla editor and routes the editor's input to
 * CodeCompletion. The popup filters events of the editor and its viewport: key presses at the
 * editor go to editorKeyPress, which hands them to openKeyPress while the list is open, opens the
 * list on Shift+Space, or starts the delay timer after a trigger character; mouse presses, wheel,
 * focus loss and hiding close the list. CodeCompletion makes every choice about items, selection
 * and insertion, working on an EditorBuffer that is either the one passed in or a QsciEditorBuffer
 * owned here. After each change refresh copies the visible items and the selected index into the
 * list view, and showList also sizes the popup and places it at the caret.
 */
#include "authoring/ui/completionpopup.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Pixel sizes: the default popup width, which is also each row's width hint, the header strip
// height, the minimum popup size, and the most rows showList makes room for.
constexpr int kPopupWidth = 262;
constexpr int kHeaderHeight = 15;
constexpr int kMinWidth = 200;
constexpr int kMinHeight = 104;
constexpr int kMaxRows = 10;

// EditorBuffer over a QScintilla editor in UTF-8 mode: offsets are UTF-16 units
// as the interface asks, positions of the control are bytes.
class QsciEditorBuffer final : public EditorBuffer
{
public:
    // Asks the control to keep a UTF-16 index for every line, which the index lookups in units and
    // position read from.
    explicit QsciEditorBuffer(QsciScintilla *editor) : m_e(editor)
    {
        m_e->SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX,
                           (unsigned long)QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    }

    QString text() const override { return m_e->text(); }
    // The control reports its length in bytes; units turns that into UTF-16 units.
    int length() const override { return units(send(QsciScintillaBase::SCI_GETLENGTH)); }
    int lineCount() const override { return m_e->lines(); }
    QString line(int line) const override
    {
        // The text of a line includes its line end; the loop strips both characters of a CRLF
        // ending.
        QString s = m_e->text(line);
        while (s.endsWith(u'\n') || s.endsWith(u'\r'))
            s.chop(1);
        return s;
    }
    int lineStart(int line) const override
    {
        return units(send(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line));
    }
    // The offset is turned into a byte position first, since the control counts lines by bytes.
    int lineOfOffset(int offset) const override
    {
        return int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)position(offset)));
    }
    int caret() const override { return units(send(QsciScintillaBase::SCI_GETCURRENTPOS)); }
    int anchor() const override { return units(send(QsciScintillaBase::SCI_GETANCHOR)); }
    void setSelection(int anchor, int caret) override
    {
        m_e->SendScintilla(QsciScintillaBase::SCI_SETSEL, (unsigned long)position(anchor),
                           position(caret));
    }
    // Replaces the byte range through the target, then puts the caret after the inserted bytes:
    // inserting "é" (two UTF-8 bytes) at byte 10 leaves the caret at byte 12.
    void replace(int from, int to, const QString &text) override
    {
        const long start = position(from);
        const QByteArray bytes = text.toUtf8();
        m_e->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, (unsigned long)start, position(to));
        m_e->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(bytes.size()),
                           bytes.constData());
        m_e->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, (unsigned long)(start + bytes.size()));
    }
    void beginUndoAction() override { m_e->beginUndoAction(); }
    void endUndoAction() override { m_e->endUndoAction(); }
    bool isReadOnly() const override { return m_e->isReadOnly(); }
    void setReadOnly(bool readOnly) override { m_e->setReadOnly(readOnly); }
    bool isModified() const override { return m_e->isModified(); }
    void setModified(bool modified) override { m_e->setModified(modified); }
    // Any mode other than Unix and Mac answers CrLf.
    LineEnd lineEnd() const override
    {
        switch (m_e->eolMode()) {
        case QsciScintilla::EolUnix: return LineEnd::Lf;
        case QsciScintilla::EolMac: return LineEnd::Cr;
        case QsciScintilla::EolWindows: break;
        }
        return LineEnd::CrLf;
    }
    // convertEols rewrites the line ends already in the text and setEolMode sets those typed
    // later; both calls keep the document to one format.
    void setLineEnd(LineEnd format) override
    {
        const auto mode = format == LineEnd::Lf   ? QsciScintilla::EolUnix
                          : format == LineEnd::Cr ? QsciScintilla::EolMac
                                                  : QsciScintilla::EolWindows;
        m_e->convertEols(mode);
        m_e->setEolMode(mode);
    }

private:
    // For messages that take at most one argument; lParam is always 0.
    long send(unsigned int message, unsigned long wParam = 0) const
    {
        return m_e->SendScintilla(message, wParam, 0L);
    }
    bool utf8() const { return send(QsciScintillaBase::SCI_GETCODEPAGE) == QsciScintillaBase::SC_CP_UTF8; }
    // Through the line index the control keeps, so that a conversion does not
    // walk the whole document.
    int units(long position) const
    {
        // Outside UTF-8 a byte position is used as the unit count unchanged.
        if (!utf8())
            return int(position);
        // The line's first unit comes from the index and the rest is counted within the line. For
        // example, a line starting at byte 5 with index unit 4 that holds "é" in bytes 5 and 6:
        // position 7 gives 4 + 1 = 5.
        const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)position);
        const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line);
        return int(m_e->SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, (unsigned long)line,
                                      long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16))
                   + m_e->SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS,
                                        (unsigned long)lineStart, position));
    }
    // Inverse of units: negative offsets become 0, and outside UTF-8 the offset is clamped to the
    // length. In UTF-8 it finds the line holding the offset, then steps from the line's first byte
    // by the units left over.
    long position(int offset) const
    {
        offset = qMax(0, offset);
        if (!utf8())
            return qMin(long(offset), send(QsciScintillaBase::SCI_GETLENGTH));
        const long line = m_e->SendScintilla(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION,
                                             (unsigned long)offset,
                                             long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
        const long lineUnits = m_e->SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE,
                                                  (unsigned long)line,
                                                  long(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
        const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line);
        // Continuing the example of units: offset 5 lies on that line with lineUnits 4 and
        // lineStart 5, so one code unit from byte 5 gives byte 7.
        return m_e->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS,
                                  (unsigned long)lineStart, long(offset - lineUnits));
    }

    QsciScintilla *m_e;
};

// A row: the caption in bold at the left, the description right-aligned.
class CompletionRowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each model string is decoded with CompletionItem::parse. The caption gets three trailing
    // blanks so that the description area starts after a gap, and the description is elided to fit
    // what is left at the right.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const CompletionItem item = CompletionItem::parse(index.data().toString());
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        const QRect r = option.rect.adjusted(3, 0, -3, 0);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const QString caption = item.caption + QStringLiteral("   ");
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, caption);
        const int captionWidth = QFontMetrics(bold).horizontalAdvance(caption);
        painter->setFont(option.font);
        // Unselected rows draw the description in the disabled text colour; selected rows keep the
        // highlighted-text pen for both parts.
        if (!selected)
            painter->setPen(pal.color(QPalette::Disabled, QPalette::Text));
        const QRect rest = r.adjusted(captionWidth, 0, 0, 0);
        painter->drawText(rest, Qt::AlignRight | Qt::AlignVCenter,
                          QFontMetrics(option.font).elidedText(item.description, Qt::ElideRight,
                                                               rest.width()));
        painter->restore();
    }

    // Every row gives the same hint, one text line plus 2 pixels at the default width, as
    // setUniformItemSizes expects.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {kPopupWidth, QFontMetrics(option.font).height() + 2};
    }
};

} // namespace

// Without a buffer the popup creates and owns a QsciEditorBuffer. m_ownBuffer is declared before
// m_completion, so it already exists when m_completion binds to it.
TTLCompletionPopup::TTLCompletionPopup(QsciScintilla *editor, EditorBuffer *buffer)
    : QWidget(editor, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_editor(editor)
    , m_ownBuffer(buffer ? nullptr : std::make_unique<QsciEditorBuffer>(editor))
    , m_completion(buffer ? *buffer : *m_ownBuffer)
{
    // A tool-tip window that is shown without activation and takes no focus, so typing keeps going
    // to the editor.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(kMinWidth, kMinHeight);
    // Reads Qt's application state at the moment it is called, which is when the delay ends.
    applicationActive = [] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    };

    // The header starts with the default caption; showList replaces its text and visibility from
    // the settings.
    m_header = new QLabel(kDefaultCompletionCaption, this);
    m_header->setFixedHeight(kHeaderHeight);
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    headerFont.setPixelSize(11);
    m_header->setFont(headerFont);
    m_header->setStyleSheet(QStringLiteral("background-color: grey; color: white; padding-left: 3px;"));

    m_model = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CompletionRowDelegate(m_list));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *grip = new QSizeGrip(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_list);
    layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
    setStyleSheet(QStringLiteral("TTLCompletionPopup { border: 1px solid grey; }"));

    // A single click only moves the selection; a double click selects, inserts through accept and
    // closes.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_completion.select(index.row());
    });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        m_completion.select(index.row());
        m_completion.accept();
        closePopup();
    });

    // One-shot timer between a trigger character and the automatic opening; its timeout goes to
    // delayElapsed.
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &TTLCompletionPopup::delayElapsed);

    // Both editor and viewport are filtered: keys are handled only when they arrive at the editor,
    // while mouse presses and wheel events from either one close the list.
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    resize(kPopupWidth, kMinHeight);
}

// The editor deletes the popup from its own destructor, when its viewport is
// gone already; Qt drops the event filters of a deleted object by itself.
TTLCompletionPopup::~TTLCompletionPopup() = default;

void TTLCompletionPopup::applySettings()
{
    // Turning automatic completion off also cancels a delay that is already running.
    m_completion.applySettings();
    if (!m_completion.AutoCompletion)
        m_delay.stop();
}

void TTLCompletionPopup::activate()
{
    // A pending automatic opening is cancelled first, so the timer cannot open the list a second
    // time.
    m_delay.stop();
    if (m_completion.activate())
        showList();
    else
        closePopup();
}

void TTLCompletionPopup::closePopup()
{
    // Closes the completion state as well as the window.
    m_completion.close();
    hide();
}

bool TTLCompletionPopup::eventFilter(QObject *watched, QEvent *event)
{
    // Only editor key presses can be consumed here; every other event is observed and then passed
    // on.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == m_editor)
            return editorKeyPress(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::ShortcutOverride:
        // While the list is open its keys must not start window shortcuts.
        if (watched == m_editor && m_completion.isOpen()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Plain keys, and Ctrl or Alt with Up or Down, are claimed from the shortcuts; other
            // Ctrl or Alt chords still reach them.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
                event->accept();
        }
        break;
    case QEvent::MouseButtonPress:
    // Clicking or scrolling anywhere in the editor closes the list and also cancels a pending
    // automatic opening.
    case QEvent::Wheel:
        if (isVisible())
            closePopup();
        m_delay.stop();
        break;
    case QEvent::FocusOut:
        if (watched == m_editor && isVisible())
            closePopup();
        break;
    case QEvent::Hide:
        // A hidden editor takes its open list with it.
        if (watched == m_editor)
            closePopup();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TTLCompletionPopup::editorKeyPress(QKeyEvent *event)
{
    // While the list is open openKeyPress sees the key first. A key it declines has already closed
    // the list and then goes through the checks below like any other key.
    if (m_completion.isOpen() && openKeyPress(event))
        return true;

    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ShiftModifier) {
        // The blank of Shift+Space itself is swallowed.
        activate();
        return true;
    }
    const QString text = event->text();
    // Only one printable character without Ctrl or Alt counts as typed. A trigger character
    // restarts the delay with the configured interval and any other typed character cancels it.
    const bool typed = text.size() == 1 && text[0].isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed) {
        if (m_completion.triggerTyped(text[0]))
            m_delay.start(m_completion.AutoCompletionInterval);
        else
            m_delay.stop();
    }
    // The editor still receives the key and inserts the character itself.
    return false;
}

// Keys while the list is open; false hands the key to the editor.
bool TTLCompletionPopup::openKeyPress(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        // Ctrl+Up and Ctrl+Down move by the number of visible items, PageUp and PageDown by the
        // rows the viewport shows.
        m_completion.moveSelection(ctrl ? -m_completion.visibleItems().size() : -1);
        refresh();
        return true;
    case Qt::Key_Down:
        m_completion.moveSelection(ctrl ? m_completion.visibleItems().size() : 1);
        refresh();
        return true;
    case Qt::Key_PageUp:
        m_completion.moveSelection(-visibleRows());
        refresh();
        return true;
    case Qt::Key_PageDown:
        m_completion.moveSelection(visibleRows());
        refresh();
        return true;
    case Qt::Key_Home:
        m_completion.select(0);
        refresh();
        return true;
    case Qt::Key_End:
        // An empty list gives index -1 here.
        m_completion.select(int(m_completion.visibleItems().size()) - 1);
        refresh();
        return true;
    case Qt::Key_Escape:
        closePopup();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_completion.accept();
        closePopup();
        return true;
    case Qt::Key_Backspace:
        m_completion.backspace();
        refresh();
        return true;
    // Modifier keys pressed alone are swallowed, so pressing Shift or Ctrl does not close the
    // list.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // A character CodeCompletion accepts is consumed here and never reaches the editor;
    // CodeCompletion decides what it does.
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && m_completion.typeCharacter(text[0])) {
        refresh();
        return true;
    }
    // Any other key closes the list and reaches the editor as usual.
    closePopup();
    return false;
}

void TTLCompletionPopup::delayElapsed()
{
    // CodeCompletion decides, given the current application state, whether the delayed list opens;
    // otherwise the popup only hides, without calling closePopup.
    if (m_completion.delayElapsed(applicationActive()))
        showList();
    else
        hide();
}

void TTLCompletionPopup::showList()
{
    // The header text and visibility come from the settings. refresh fills the list and hides the
    // popup when nothing is open, so the early return skips sizing then.
    m_header->setText(m_completion.CompletionCaption);
    m_header->setVisible(m_completion.CompletionHeader);
    refresh();
    if (!m_completion.isOpen())
        return;
    // For example, with 25 items, 18-pixel rows, the header shown and frame width 1: 15 + 10 * 18
    // + 2 + 16 = 213 pixels. With 3 items it is 15 + 54 + 2 + 16 = 87, raised to the minimum of
    // 104.
    const int rows = qMin(int(m_completion.visibleItems().size()), kMaxRows);
    // Falls back to 16 pixels when the view gives no row hint.
    const int rowHeight = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : 16;
    const int height = (m_completion.CompletionHeader ? kHeaderHeight : 0) + rows * rowHeight
                       + 2 * m_list->frameWidth() + 16;
    // The width keeps any larger size the user dragged to and never drops below the default.
    resize(qMax(width(), kPopupWidth), qMax(height, kMinHeight));
    placeAtCaret();
    show(); // a tool-tip window stays above the editor by itself
}

void TTLCompletionPopup::refresh()
{
    if (!m_completion.isOpen()) {
        hide();
        return;
    }
    // The model is reset only when the item list changed, so a move of the selection alone keeps
    // the view's rows and scroll position.
    if (m_model->stringList() != m_completion.visibleItems())
        m_model->setStringList(m_completion.visibleItems());
    // A selection outside the model gives an invalid index, which leaves no current row.
    const QModelIndex current = m_model->index(m_completion.selectedIndex());
    m_list->setCurrentIndex(current);
    m_list->scrollTo(current);
}

void TTLCompletionPopup::placeAtCaret()
{
    // Places the popup's top-left corner one text line below the caret, in screen coordinates.
    const long pos = m_editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x = int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    QPoint at = m_editor->viewport()->mapToGlobal(QPoint(x, y + m_editor->textHeight(line)));
    // Keep the list on the screen: above the caret line when there is no room below.
    if (const QScreen *screen = m_editor->screen()) {
        const QRect area = screen->availableGeometry();
        // For example, with the point at y 1000, a popup 213 high and the screen bottom at 1079:
        // 1213 > 1079, so the popup moves up by the line height plus 213 and sits above the caret
        // line.
        if (at.y() + height() > area.bottom())
            at.setY(at.y() - m_editor->textHeight(line) - height());
        // Clamped so the right edge stays on screen; the qMax keeps the range valid when the popup
        // is wider than the screen.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width())));
    }
    move(at);
}

int TTLCompletionPopup::visibleRows() const
{
    // Counts whole rows in the viewport, at least one: 190 pixels of 18-pixel rows gives 10.
    const int rowHeight = m_list->sizeHintForRow(0);
    return rowHeight > 0 ? qMax(1, m_list->viewport()->height() / rowHeight) : 1;
}

void miCodeCompletionClick(TTLCompletionPopup &popup)
{
    // The popup's parent is the editor it was built for. Focus goes back there before opening,
    // because the keys that drive the open list are only handled at that editor.
    auto *editor = qobject_cast<QWidget *>(popup.parent());
    if (editor)
        editor->setFocus();
    popup.activate();
}
