/*
 * Shows a TColor as the button's background, or the text "Standard" for clNone, and opens a colour
 * dialog on click. Only a pick in that dialog emits colorChanged; setColor stays silent.
 */
#include "preferences/ui/colorbutton.h"

#include "documents/ui/applyeditoroptions.h"

#include <QColorDialog>

ColorButton::ColorButton(QWidget *parent)
    : QPushButton(parent)
{
    setFixedWidth(60);
    connect(this, &QPushButton::clicked, this, [this] {
        // clNone opens the dialog at white.
        const QColor initial = m_color == clNone ? QColor(Qt::white) : toQColor(m_color);
        const QColor c = QColorDialog::getColor(initial, this);
        // A cancelled dialog returns an invalid colour; the button then keeps its colour and emits
        // nothing.
        if (!c.isValid())
            return;
        setColor(RGBColor(c.red(), c.green(), c.blue()));
        Q_EMIT colorChanged(m_color);
    });
}

void ColorButton::setColor(TColor color)
{
    m_color = color;
    if (color == clNone) {
        setStyleSheet(QString());
        setText(QStringLiteral("Standard"));
        return;
    }
    setText(QString());
    setStyleSheet(QStringLiteral("background-color: %1;").arg(toQColor(color).name()));
}
