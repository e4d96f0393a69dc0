#pragma once

#include "colours/colormath.h"

#include <QWidget>

class QPainter;

// Fills `rect` (a control's client rectangle) with a horizontal gradient; the
// rightmost column gets exactly `end`.
void DrawGradient(QPainter &painter, TColor start, TColor end, const QRect &rect);

QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor &color);

// A grid of colour cells: the palettes and the recent colours of the colour
// picker. Pointing at a cell highlights it in the repaint that the move causes.
class TColorPaletteControl : public QWidget
{
    Q_OBJECT
public:
    explicit TColorPaletteControl(QWidget *parent = nullptr);

    void AddColor(TColor color) { m_colors.append(color); }
    void ClearColors();
    void DeleteColor(int index);
    TColor Colors(int index) const { return m_colors.value(index); }
    int ItemCount() const { return int(m_colors.size()); }
    QList<TColor> colorList() const { return m_colors; }

    TColor BackGroundColor() const { return m_background; }
    void setBackGroundColor(TColor color);
    int ItemSize() const { return m_geometry.itemSize; }
    void setItemSize(int size);
    int BorderSize() const { return m_geometry.borderSize; }
    void setBorderSize(int size);
    int Space() const { return m_geometry.space; }
    void setSpace(int space);
    const ColorGridGeometry &geometry() const { return m_geometry; }

Q_SIGNALS:
    void colorOver(TColor color);
    void noColorOver();
    void colorChoose(TColor color, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QList<TColor> m_colors;
    TColor m_background = clBtnFace;
    ColorGridGeometry m_geometry;
    // Column and row to highlight in the next paint only.
    int m_hotColumn = -1;
    int m_hotRow = -1;
};
