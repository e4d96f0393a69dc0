/*
 * A widget that draws a list of colours as a grid laid out by ColorGridGeometry and reports
 * pointing and clicking through signals. Each mouse move hit-tests the point, stores the cell's
 * column and row for the next paint and emits colorOver or noColorOver; a press over a cell emits
 * colorChoose with the pressed button. The paint clears the stored cell afterwards, so only the
 * repaint caused by a move shows the highlight.
 */
#include "colours/ui/tcolorpalettecontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

QColor ColorToQColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    // Red comes from the low byte, green from the middle byte and blue from the high byte of the
    // converted value.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor QColorToColor(const QColor &color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}

void DrawGradient(QPainter &painter, TColor start, TColor end, const QRect &rect)
{
    const int left = rect.left();
    const int right = rect.right();
    painter.save();
    painter.setClipRect(rect);
    // Each column is filled two pixels wide, the clip keeps the last strip inside rect, and right
    // is inclusive, so the last column gets f = 1 and exactly `end`.
    for (int x = left; x <= right; ++x)
        painter.fillRect(QRect(x, rect.top(), 2, rect.height()),
                         ColorToQColor(GradientColor(start, end, x, left, right)));
    painter.restore();
}

TColorPaletteControl::TColorPaletteControl(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void TColorPaletteControl::ClearColors()
{
    m_colors.clear();
    update();
}

void TColorPaletteControl::DeleteColor(int index)
{
    if (index >= 0 && index < m_colors.size())
        m_colors.removeAt(index);
}

void TColorPaletteControl::setBackGroundColor(TColor color)
{
    m_background = color;
    update();
}

void TColorPaletteControl::setItemSize(int size)
{
    m_geometry.itemSize = size;
    update();
}

void TColorPaletteControl::setBorderSize(int size)
{
    m_geometry.borderSize = size;
    update();
}

void TColorPaletteControl::setSpace(int space)
{
    m_geometry.space = space;
    update();
}

void TColorPaletteControl::paintEvent(QPaintEvent *)
{
    // Drawn off-screen first, so the grid does not flicker while the pointer moves.
    QPixmap picture(size());
    picture.fill(ColorToQColor(m_background));
    QPainter p(&picture);
    const int w = width();
    const int m = m_geometry.cellsPerRow(w);
    // The hot cell's index is rebuilt from its column and row with the current row width.
    const int hot = m_hotColumn >= 0 ? m_hotRow * m + m_hotColumn : -1;
    for (int k = 0; k < m_colors.size(); ++k) {
        const QRect r = m_geometry.cellRect(k, w);
        // One pixel smaller than the cell rectangle, leaving room for the black shadow drawn one
        // pixel down and right.
        const QRect cell(r.topLeft(), QSize(r.width() - 1, r.height() - 1));
        if (k == hot) {
            p.setPen(QPen(Qt::blue, 2));
            p.setBrush(ColorToQColor(m_colors[k]));
            p.drawRect(cell.adjusted(1, 1, -1, -1));
        } else {
            p.fillRect(cell.translated(1, 1), Qt::black);
            p.fillRect(cell, ColorToQColor(m_colors[k]));
        }
    }
    p.end();
    QPainter(this).drawPixmap(0, 0, picture);
    // Any later repaint without a new move, such as the one from leaveEvent, draws no highlight.
    m_hotColumn = m_hotRow = -1;
}

void TColorPaletteControl::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    const int index = m_geometry.hitTest(pos.x(), pos.y(), width(), ItemCount());
    int column = -1;
    int row = -1;
    if (index >= 0)
        m_geometry.cellAt(pos.x(), pos.y(), width(), column, row);
    m_hotColumn = column;
    m_hotRow = row;
    update();
    if (index >= 0)
        Q_EMIT colorOver(m_colors[index]);
    else
        Q_EMIT noColorOver();
}

void TColorPaletteControl::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const int index = m_geometry.hitTest(pos.x(), pos.y(), width(), ItemCount());
    if (index >= 0)
        Q_EMIT colorChoose(m_colors[index], event->button());
}

void TColorPaletteControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    update();
    Q_EMIT noColorOver();
}
