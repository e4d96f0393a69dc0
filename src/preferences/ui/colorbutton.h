#pragma once

#include "common/colors.h"

#include <QPushButton>

// A button that shows a colour and lets the user pick another.
class ColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    TColor color() const { return m_color; }
    void setColor(TColor color);

Q_SIGNALS:
    void colorChanged(TColor color);

private:
    TColor m_color = clNone;
};
