#include "authoring/ui/choosecolor.h"

#include <QColorDialog>

std::optional<TColor> ChooseTagColor(QWidget *parent, std::optional<TColor> preset)
{
    QColor initial = Qt::white;
    if (preset) {
        const TColor rgb = ColorToRGB(*preset);
        initial = QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
    const QColor c = QColorDialog::getColor(initial, parent, QStringLiteral("Farbe auswählen"));
    if (!c.isValid())
        return std::nullopt;
    return RGBColor(c.red(), c.green(), c.blue());
}
