/*
 * Constructs palette buttons, flat until hovered, and their menu-item twins.
 */
#include "authoring/ui/ttltoolbutton.h"

TTLToolButton::TTLToolButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
}

TTLMenuItem::TTLMenuItem(const QString &caption, QObject *parent)
    : QAction(caption, parent)
{
}
