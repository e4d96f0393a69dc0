/*
 * Implements the special-character grid. The widget lays out fixed-size cells in as many whole
 * columns and rows as fit, centres that grid in its area, paints each visible entry's display
 * text, and maps mouse positions back to entries. Columns, Rows, gridOrigin and CellRect share the
 * same arithmetic, so painting and hit testing agree. Mouse handling updates the selection and the
 * hint. The hint callback fires only when the text changes, and a double click on the cell that is
 * already selected reports the parsed entry through onExecuteEntity.
 */
#include "authoring/ui/tentityviewer.h"

#include "authoring/specialchars.h"

#include <QMouseEvent>
#include <QPainter>

TEntityViewer::TEntityViewer(QWidget *parent)
    : QWidget(parent)
{
    // Mouse tracking delivers moves with no button held, which keeps the hint following the
    // cursor.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle white, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TEntityViewer::SetEntities(const QStringList &entities)
{
    m_entities = entities;
    // A new list makes the old index meaningless, so the selection and hint are cleared.
    m_selected = -1;
    setHint(QString());
    update();
}

void TEntityViewer::SetColWidth(int width)
{
    // Clamping to at least 1 keeps the divisions in Columns, EntityAt and gridOrigin from dividing
    // by zero.
    m_colWidth = qMax(1, width);
    update();
}

void TEntityViewer::SetColHeight(int height)
{
    m_colHeight = qMax(1, height);
    update();
}

int TEntityViewer::Columns() const
{
    // Integer division drops a partial column: a width of 100 with 30-pixel cells gives 3 columns.
    return width() / m_colWidth;
}

int TEntityViewer::Rows() const
{
    return height() / m_colHeight;
}

int TEntityViewer::VisibleCount() const
{
    // Multiplying as qsizetype keeps columns times rows from overflowing int before the
    // comparison.
    return int(qMin<qsizetype>(m_entities.size(), qsizetype(Columns()) * Rows()));
}

QPoint TEntityViewer::gridOrigin() const
{
    // The leftover pixels are split evenly. Width 100 with 30-pixel cells leaves 10, so the grid
    // starts at x = 5.
    return {(width() % m_colWidth) / 2, (height() % m_colHeight) / 2};
}

QRect TEntityViewer::CellRect(int index) const
{
    const int columns = Columns();
    // With no whole column, as when the widget is narrower than one cell, there is no cell to
    // return.
    if (index < 0 || columns <= 0)
        return {};
    const QPoint origin = gridOrigin();
    return {origin.x() + (index % columns) * m_colWidth, origin.y() + (index / columns) * m_colHeight,
            m_colWidth, m_colHeight};
}

int TEntityViewer::EntityAt(QPoint pos) const
{
    // Points in the margin before the origin fail here. Points past the last column or row fail
    // the next check. Cells after the last entry on the final row fail the VisibleCount test: with
    // 3 columns and 7 entries, index 8 returns -1.
    const QPoint p = pos - gridOrigin();
    if (p.x() < 0 || p.y() < 0)
        return -1;
    const int column = p.x() / m_colWidth;
    const int row = p.y() / m_colHeight;
    if (column >= Columns() || row >= Rows())
        return -1;
    const int index = row * Columns() + column;
    return index < VisibleCount() ? index : -1;
}

void TEntityViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);

    const int columns = Columns();
    const int rows = Rows();
    const QPoint origin = gridOrigin();
    // After a resize or a new list the selection can lie beyond the visible cells; it is then not
    // painted.
    if (m_selected >= 0 && m_selected < VisibleCount())
        painter.fillRect(CellRect(m_selected), QColor(0xC0, 0xC0, 0xC0));

    // Text is centred on its advance and on the line height of "TTT", so that
    // every cell of a row shares one baseline.
    const QFontMetrics metrics = fontMetrics();
    // One height for every cell, taken from a fixed sample rather than each entry, keeps all
    // baselines of a row level.
    const int textHeight = metrics.boundingRect(QStringLiteral("TTT")).height();
    painter.setPen(Qt::black);
    for (int i = 0; i < VisibleCount(); ++i) {
        const QString display = ParseSpecialChar(m_entities.at(i)).display;
        const QRect cell = CellRect(i);
        // Centres on the advance: a 30-pixel cell and a 10-pixel advance put the text 10 pixels
        // in.
        const int x = cell.left() + (m_colWidth - metrics.horizontalAdvance(display)) / 2;
        const int y = cell.top() + (m_colHeight - textHeight) / 2;
        painter.drawText(QPoint(x, y + metrics.ascent()), display);
    }

    painter.setPen(Qt::gray);
    // The loops run to columns and rows inclusive, so both outer edges get a line; 3 columns draw
    // 4 vertical lines.
    for (int c = 0; c <= columns; ++c)
        painter.drawLine(origin.x() + c * m_colWidth, origin.y(), origin.x() + c * m_colWidth,
                         origin.y() + rows * m_colHeight);
    for (int r = 0; r <= rows; ++r)
        painter.drawLine(origin.x(), origin.y() + r * m_colHeight, origin.x() + columns * m_colWidth,
                         origin.y() + r * m_colHeight);

    painter.setPen(Qt::black);
    // Shrinking by one pixel keeps the right and bottom border inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TEntityViewer::select(int index)
{
    // An unchanged index skips the repaint.
    if (index == m_selected)
        return;
    m_selected = index;
    update();
}

void TEntityViewer::setHint(const QString &hint)
{
    // The callback is optional and fires only on a real change, so moves within one cell do not
    // repeat it.
    if (hint == m_cellHint)
        return;
    m_cellHint = hint;
    if (onHintEntity)
        onHintEntity(this, hint);
}

void TEntityViewer::mousePressEvent(QMouseEvent *event)
{
    // A press outside the grid or on an empty cell selects -1, which clears the selection.
    if (event->button() == Qt::LeftButton)
        select(EntityAt(event->position().toPoint()));
    QWidget::mousePressEvent(event);
}

void TEntityViewer::mouseMoveEvent(QMouseEvent *event)
{
    const int index = EntityAt(event->position().toPoint());
    if (index < 0) {
        setHint(QString());
    } else {
        const SpecialChar entry = ParseSpecialChar(m_entities.at(index));
        setHint(entry.description + u" -> " + entry.named);
    }
    // Dragging with the left button held moves the selection with the cursor.
    if (event->buttons() & Qt::LeftButton)
        select(index);
    QWidget::mouseMoveEvent(event);
}

void TEntityViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = EntityAt(event->position().toPoint());
    // The first press of a double click has already selected the cell through mousePressEvent, so
    // this test passes for a double click on any visible entry.
    if (event->button() == Qt::LeftButton && index >= 0 && index == m_selected && onExecuteEntity) {
        const SpecialChar entry = ParseSpecialChar(m_entities.at(index));
        onExecuteEntity(this, entry.description, entry.display, entry.named, entry.code);
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TEntityViewer::leaveEvent(QEvent *event)
{
    // Clears the hint so no stale text stays once the cursor leaves the grid.
    setHint(QString());
    QWidget::leaveEvent(event);
}
