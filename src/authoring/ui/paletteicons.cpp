/*
 * Draws the palette's pictures with QPainter instead of loading image files, and hands them out as
 * cached QIcons. PaletteIcon asks render for each of three pixel sizes. render clears a
 * transparent pixmap, scales the painter so a 16-unit grid fills it, and calls draw. draw picks a
 * picture by its index and builds it from small helpers for text, lines, boxes, lists, grids,
 * fields, buttons and arrow heads. The helpers share four colour constants, and most of them reset
 * the brush to none after filling, so a later shape that sets no brush is drawn unfilled.
 */
#include "authoring/ui/paletteband.h"

#include <QHash>

#include <functional>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// The palette's pictures, drawn here on a 16-unit grid so that they stay sharp
// at every size and need no image files.

namespace {

// Shared colours: kInk for strokes and text, kAccent for highlights, kPaper for box and field
// fills, and kShade for tag, button and scroll-bar backgrounds.
const QColor kInk(0x30, 0x30, 0x38);
const QColor kAccent(0x2A, 0x6F, 0xDB);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kShade(0xC8, 0xD6, 0xEE);

// Draws s centred in box with a pixel-sized font, and cuts size to an int, so 6.5 becomes 6. The
// painter is already scaled by render, so the size is in grid units: at 32 pixels a size of 13
// gives text about 26 pixels high.
void text(QPainter &p, const QRectF &box, const QString &s, qreal size, bool bold = false,
          bool italic = false, bool serif = false, const QColor &color = kInk)
{
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(size));
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, s);
}

// Flat caps end the stroke exactly at the given end points, so a line meant to meet a box edge
// does not run past it by half the pen width.
void line(QPainter &p, qreal x1, qreal y1, qreal x2, qreal y2, const QColor &c = kInk, qreal w = 1.2)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Fills and outlines r with a 1-unit pen, then clears the brush so a later drawPath or drawEllipse
// that sets no brush stays unfilled.
void box(QPainter &p, const QRectF &r, const QColor &fill = kPaper, const QColor &pen = kInk)
{
    p.setPen(QPen(pen, 1));
    p.setBrush(fill);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

// Four lines of text aligned left (0), centred (1), right (2) or justified (3).
void alignment(QPainter &p, int mode)
{
    // Worked example for mode 1 (centred), row 1: w = 8 and x = 8 - 4 = 4, so the line runs from 4
    // to 12 at y = 6.5. Mode 2 ends every row at x = 14. Justified mode ignores the table and
    // makes every row 12 wide from x = 2.
    const qreal widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const qreal w = mode == 3 ? 12 : widths[i];
        const qreal x = mode == 0 || mode == 3 ? 2 : mode == 1 ? 8 - w / 2 : 14 - w;
        line(p, x, 3.5 + i * 3, x + w, 3.5 + i * 3);
    }
}

// Three list rows with a marker drawn by `marker`.
void list(QPainter &p, const std::function<void(int row, qreal y)> &marker)
{
    // Rows sit at y = 3.5, 8 and 12.5, and each has a text stroke from x = 7 to 15. The marker
    // gets the row index as well as y, so it can draw something different on each row.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3.5 + i * 4.5;
        marker(i, y);
        line(p, 7, y, 15, y);
    }
}

void labelledList(QPainter &p, const QStringList &labels)
{
    // labels must hold at least three entries, because row runs from 0 to 2. Each label is centred
    // in a 7-unit square around its row's y.
    list(p, [&](int row, qreal y) { text(p, QRectF(0, y - 3.5, 7, 7), labels[row], 6.5, true, false, false, kAccent); });
}

void tag(QPainter &p, const QString &s)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kShade);
    // The shaded rounded box spans almost the full width; the bold label is then centred over it.
    p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 2, 2);
    p.setBrush(Qt::NoBrush);
    text(p, QRectF(0, 3, 16, 10), s, 7, true);
}

// Draws a 3 by 3 table outline and can fill one band first, so the inner lines are painted on top
// of the highlight.
void grid(QPainter &p, int highlight)
{
    // highlight: 0 none, 1 header row, 2 middle row, 3 middle column
    const QRectF r(1.5, 2.5, 13, 11);
    box(p, r);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    // The highlight rectangles sit half a unit inside the outline, so the outer border stays
    // visible around them.
    if (highlight == 1)
        p.drawRect(QRectF(2, 3, 12, 3.2));
    if (highlight == 2)
        p.drawRect(QRectF(2, 6.7, 12, 3.2));
    if (highlight == 3)
        p.drawRect(QRectF(6.3, 3, 3.6, 10));
    p.setBrush(Qt::NoBrush);
    line(p, 1.5, 6.4, 14.5, 6.4, kInk, 0.8);
    line(p, 1.5, 10, 14.5, 10, kInk, 0.8);
    line(p, 6, 2.5, 6, 13.5, kInk, 0.8);
    line(p, 10.2, 2.5, 10.2, 13.5, kInk, 0.8);
}

// A white box with a grey stroke just inside its top edge, which gives the sunken look shared by
// input line, text area, password, combo box and list box.
void field(QPainter &p, const QRectF &r)
{
    box(p, r, kPaper, kInk);
    line(p, r.left() + 0.5, r.top() + 0.5, r.right() - 0.5, r.top() + 0.5, QColor(0x90, 0x90, 0x90), 1);
}

// An empty label draws only the rounded shape, as case 86 does.
void button(QPainter &p, const QString &label, const QColor &fill = kShade)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 4.5, 15, 8), 2, 2);
    p.setBrush(Qt::NoBrush);
    if (!label.isEmpty())
        text(p, QRectF(0, 4, 16, 9), label, 6, true);
}

// (dx, dy) is the unit direction the arrow points. The base lies 3 units behind the tip, with
// corners 2.5 units to either side. For tip (6, 8.2) with dx = 1 and dy = 0 the corners are (3,
// 10.7) and (3, 5.7).
void arrowHead(QPainter &p, QPointF tip, qreal dx, qreal dy, const QColor &c = kInk)
{
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip + QPointF(-dx * 3 + dy * 2.5, -dy * 3 + dx * 2.5));
    path.lineTo(tip + QPointF(-dx * 3 - dy * 2.5, -dy * 3 - dx * 2.5));
    path.closeSubpath();
    p.fillPath(path, c);
}

void draw(QPainter &p, int image)
{
    // Picks the picture by its index, and the case comments name the element. An index with no
    // case, such as 0, draws nothing and leaves the pixmap transparent.
    switch (image) {
    case 16: // indent
        line(p, 1, 3, 15, 3);
        line(p, 7, 6.5, 15, 6.5);
        line(p, 7, 10, 15, 10);
        line(p, 1, 13.5, 15, 13.5);
        line(p, 1, 8.2, 4, 8.2, kAccent, 1.5);
        arrowHead(p, QPointF(6, 8.2), 1, 0, kAccent);
        return;
    case 25: // typeface
        text(p, QRectF(-1, 0, 11, 16), QStringLiteral("A"), 13, false, false, true);
        text(p, QRectF(7, 4, 9, 12), QStringLiteral("a"), 10, false, true, true, kAccent);
        return;
    case 28: { // line break
        p.setPen(QPen(kAccent, 1.6));
        QPainterPath path;
        path.moveTo(13, 2);
        path.lineTo(13, 9);
        path.lineTo(5, 9);
        p.drawPath(path);
        arrowHead(p, QPointF(2, 9), -1, 0, kAccent);
        text(p, QRectF(0, 9, 16, 7), QStringLiteral("br"), 6, true);
        return;
    }
    case 29: text(p, QRectF(0, 0, 16, 16), QStringLiteral("¶"), 14, true); return;
    // Indices 30 to 33 map to modes 0 to 3: left, centred, right and justified.
    case 30: case 31: case 32: case 33: alignment(p, image - 30); return;
    case 50: { // colour value
        // A 2 by 2 set of swatches: i % 2 picks the column and i / 2 the row, so i = 3 lands at
        // (8.5, 8.5).
        const QColor colours[] = {QColor(0xE0, 0x30, 0x30), QColor(0x30, 0xB0, 0x40),
                                  QColor(0x30, 0x60, 0xE0), QColor(0xF0, 0xC0, 0x20)};
        for (int i = 0; i < 4; ++i)
            box(p, QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6), colours[i]);
        return;
    }
    case 53: // rule
        // A thick stroke with a thin grey one just below it.
        line(p, 1, 8, 15, 8, kInk, 2.2);
        line(p, 1, 9.8, 15, 9.8, QColor(0xB0, 0xB0, 0xB0), 1);
        return;
    case 54: // marquee
        text(p, QRectF(2, 0, 14, 10), QStringLiteral("abc"), 7, true);
        line(p, 5, 12.5, 15, 12.5, kAccent, 1.5);
        arrowHead(p, QPointF(1, 12.5), -1, 0, kAccent);
        return;
    case 55: { // comment
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xFF, 0xF4, 0xB0));
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(0.5, 1.5, 15, 10), 2.5, 2.5);
        bubble.moveTo(4, 11.5);
        bubble.lineTo(3, 15);
        bubble.lineTo(8, 11.5);
        // simplified merges the tail and the rounded rectangle into one outline, so no border line
        // is drawn where they overlap.
        p.drawPath(bubble.simplified());
        p.setBrush(Qt::NoBrush);
        text(p, QRectF(0, 1, 16, 10), QStringLiteral("!--"), 6, true);
        return;
    }
    case 56: // blinking text
        p.setPen(QPen(QColor(0xF0, 0xA0, 0x10), 1.2));
        // Eight rays 45 degrees apart around the centre (8, 8), each running from radius 5.5 to
        // 7.5. save and restore undo the translate and rotate on every pass.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -5.5), QPointF(0, -7.5));
            p.restore();
        }
        text(p, QRectF(3, 3, 10, 10), QStringLiteral("A"), 9, true);
        return;
    case 57: case 58: // subscript, superscript
        text(p, QRectF(0, 2, 10, 13), QStringLiteral("x"), 11, false, true, true);
        // Index 58 places the digit at the top (y = 0) as a superscript, and 57 places it lower (y
        // = 8) as a subscript.
        text(p, QRectF(9, image == 58 ? 0 : 8, 7, 8), QStringLiteral("2"), 7, true, false, false, kAccent);
        return;
    case 59: { // background sound
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QRectF(2, 10, 5, 4));
        p.drawEllipse(QRectF(9, 9, 5, 4));
        p.setBrush(Qt::NoBrush);
        line(p, 6.5, 12, 6.5, 3, kInk, 1.2);
        line(p, 13.5, 11, 13.5, 2, kInk, 1.2);
        line(p, 6.5, 3.2, 13.5, 2.2, kInk, 2);
        return;
    }
    case 60: text(p, QRectF(0, 0, 16, 16), QStringLiteral("B"), 13, true); return;
    case 61: text(p, QRectF(0, 0, 16, 16), QStringLiteral("I"), 13, true, true, true); return;
    case 62:
        text(p, QRectF(0, -1, 16, 15), QStringLiteral("U"), 12);
        line(p, 3, 14.5, 13, 14.5);
        return;
    case 63: // relative font size
        text(p, QRectF(-1, 1, 11, 15), QStringLiteral("A"), 12, true);
        text(p, QRectF(8, 0, 8, 10), QStringLiteral("±"), 9, true, false, false, kAccent);
        return;
    case 64: case 65: case 66: case 67: case 68: case 69: // headings
        text(p, QRectF(-1, 0, 11, 16), QStringLiteral("H"), 11, true);
        // The digit is the index minus 63, so 64 shows 1 and 69 shows 6.
        text(p, QRectF(8.5, 5, 8, 11), QString::number(image - 63), 8, true, false, false, kAccent);
        return;
    // Highlight mapping: 70 plain, 71 middle row, 72 middle column, 73 header row.
    case 70: grid(p, 0); return;
    case 71: grid(p, 2); return;
    case 72: grid(p, 3); return;
    case 73: grid(p, 1); return;
    case 74: // list item
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(1.5, 6, 4, 4));
        p.setBrush(Qt::NoBrush);
        line(p, 7, 8, 15, 8);
        return;
    case 75:
        list(p, [&](int, qreal y) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(QRectF(1.5, y - 1.7, 3.4, 3.4));
            p.setBrush(Qt::NoBrush);
        });
        return;
    case 76:
        list(p, [&](int, qreal y) { p.fillRect(QRectF(1.5, y - 1.6, 3.2, 3.2), kAccent); });
        return;
    case 77: labelledList(p, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}); return;
    case 78: // roman numerals as strokes
        // Row 0 gets one stroke and row 2 gets three, at x = 1.5, 3.5 and 5.5.
        list(p, [&](int row, qreal y) {
            for (int i = 0; i <= row; ++i)
                line(p, 1.5 + i * 2, y - 2, 1.5 + i * 2, y + 2, kAccent, 1.2);
        });
        return;
    case 79: labelledList(p, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}); return;
    case 80: tag(p, QStringLiteral("dl")); return;
    case 81: tag(p, QStringLiteral("dt")); return;
    case 82: tag(p, QStringLiteral("dd")); return;
    case 83: // menu
        box(p, QRectF(2.5, 1.5, 11, 13));
        p.fillRect(QRectF(3, 2, 10, 3), kAccent);
        line(p, 4.5, 8, 11.5, 8);
        line(p, 4.5, 11.5, 11.5, 11.5);
        return;
    case 84: { // directory
        p.setPen(QPen(QColor(0x9A, 0x70, 0x10), 1));
        p.setBrush(QColor(0xF6, 0xCE, 0x5A));
        QPainterPath folder;
        folder.moveTo(1.5, 4);
        folder.lineTo(6, 4);
        folder.lineTo(7.5, 5.5);
        folder.lineTo(14.5, 5.5);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setBrush(Qt::NoBrush);
        return;
    }
    case 85: // form
        box(p, QRectF(0.5, 0.5, 15, 15), QColor(0xEE, 0xEE, 0xEE));
        field(p, QRectF(3, 3, 10, 3));
        field(p, QRectF(3, 7.5, 10, 3));
        p.fillRect(QRectF(8, 12, 5, 2.5), kAccent);
        return;
    case 86: button(p, QString()); return;
    case 87: // check box
        box(p, QRectF(2.5, 2.5, 11, 11));
        // Round caps and joins give the tick soft ends and a rounded bend.
        p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(7.2, 10.5), QPointF(11.5, 5)}));
        return;
    case 88: // radio box
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        p.setBrush(Qt::NoBrush);
        return;
    case 89: button(p, QStringLiteral("OK"), QColor(0xB8, 0xE0, 0xB8)); return;
    case 90: // input line
        field(p, QRectF(0.5, 4.5, 15, 7));
        line(p, 3.5, 6, 3.5, 10, kAccent, 1);
        return;
    case 91: // text area
        field(p, QRectF(0.5, 1.5, 15, 13));
        p.fillRect(QRectF(12, 2, 3, 12), kShade);
        line(p, 2.5, 5, 10, 5, QColor(0x80, 0x80, 0x80), 1);
        line(p, 2.5, 8, 10, 8, QColor(0x80, 0x80, 0x80), 1);
        line(p, 2.5, 11, 8, 11, QColor(0x80, 0x80, 0x80), 1);
        return;
    case 92: // password
        field(p, QRectF(0.5, 4.5, 15, 7));
        text(p, QRectF(0, 4.5, 16, 8), QStringLiteral("***"), 8, true);
        return;
    case 93: button(p, QStringLiteral("×"), QColor(0xF0, 0xC8, 0xC8)); return;
    case 94: // combo box
        field(p, QRectF(0.5, 4.5, 15, 7));
        p.fillRect(QRectF(10.5, 5, 5, 6.5), kShade);
        {
            QPainterPath tri;
            tri.moveTo(11.5, 7);
            tri.lineTo(14.5, 7);
            tri.lineTo(13, 9.5);
            tri.closeSubpath();
            p.fillPath(tri, kInk);
        }
        return;
    case 95: // list box
        field(p, QRectF(0.5, 0.5, 15, 15));
        p.fillRect(QRectF(1.5, 5.5, 13, 3.5), kAccent);
        line(p, 3, 3.2, 12, 3.2, QColor(0x80, 0x80, 0x80), 1);
        line(p, 3, 11, 12, 11, QColor(0x80, 0x80, 0x80), 1);
        line(p, 3, 13.8, 10, 13.8, QColor(0x80, 0x80, 0x80), 1);
        return;
    case 109: { // script events: a lightning bolt
        QPainterPath bolt;
        bolt.moveTo(9.5, 0.5);
        bolt.lineTo(3, 9);
        bolt.lineTo(7.5, 9);
        bolt.lineTo(5.5, 15.5);
        bolt.lineTo(13, 6.5);
        bolt.lineTo(8.5, 6.5);
        bolt.closeSubpath();
        p.setPen(QPen(QColor(0xA0, 0x70, 0x00), 0.8));
        p.setBrush(QColor(0xFF, 0xD0, 0x30));
        p.drawPath(bolt);
        p.setBrush(Qt::NoBrush);
        return;
    }
    case 114: { // picture
        box(p, QRectF(0.5, 2.5, 15, 11), QColor(0xD8, 0xEC, 0xFF));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF0, 0xC0, 0x20));
        p.drawEllipse(QRectF(10, 4, 3.5, 3.5));
        QPainterPath hills;
        hills.moveTo(1, 13);
        hills.lineTo(5.5, 7);
        hills.lineTo(9, 11);
        hills.lineTo(11, 9);
        hills.lineTo(15, 13);
        hills.closeSubpath();
        p.fillPath(hills, QColor(0x40, 0x90, 0x40));
        p.setBrush(Qt::NoBrush);
        return;
    }
    case 122: // frameset
        box(p, QRectF(0.5, 0.5, 15, 15));
        p.fillRect(QRectF(1, 1, 14, 3.5), kShade);
        p.fillRect(QRectF(1, 5, 4.5, 10.5), kShade);
        line(p, 0.5, 4.7, 15.5, 4.7, kInk, 1);
        line(p, 5.7, 4.7, 5.7, 15.5, kInk, 1);
        return;
    case 123: // frame
        box(p, QRectF(0.5, 0.5, 15, 15));
        p.fillRect(QRectF(6, 5, 9.5, 10.5), kAccent);
        line(p, 0.5, 4.7, 15.5, 4.7, kInk, 1);
        line(p, 5.7, 4.7, 5.7, 15.5, kInk, 1);
        return;
    default:
        return;
    }
}

// Scaling by size / 16 maps the drawing grid onto the pixmap. At 24 pixels the factor is 1.5, so
// the point (16, 16) lands on the corner (24, 24). Antialiasing matters because many coordinates
// fall on half units.
QPixmap render(int image, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p, image);
    return pixmap;
}

} // namespace

// A negative index returns an empty icon and is not cached. Every non-negative index, whether draw
// knows it or not, is rendered once and then served from the cache.
QIcon PaletteIcon(int image)
{
    // The function-local cache lasts until program exit, so later calls for the same index return
    // the stored icon without drawing again.
    static QHash<int, QIcon> cache;
    if (image < 0)
        return {};
    auto it = cache.find(image);
    if (it == cache.end()) {
        QIcon icon;
        // Three sizes let QIcon pick the closest pixmap for a toolbar or a menu instead of
        // stretching one bitmap.
        for (int size : {16, 24, 32})
            icon.addPixmap(render(image, size));
        it = cache.insert(image, icon);
    }
    return *it;
}
