#pragma once

#include "common/colors.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class TColorPaletteControl;
struct ColorPalette;

// "Farbe auswählen": palettes, sliders with hexadecimal and decimal fields,
// the system colour dialog and the screen; a second colour for comparison and
// the recent colours, which are written back when the dialog goes.
class Tfpickcolor : public QDialog
{
    Q_OBJECT
public:
    explicit Tfpickcolor(QWidget *parent = nullptr);
    ~Tfpickcolor() override;

    TColor firstColor() const { return m_first; }
    TColor secondColor() const { return m_second; }
    void setFirstColor(TColor color);
    void setSecondColor(TColor color);
    // Sliders (and so the fields) from the first colour.
    void setSlidersFromFirst();

    // Instead of exec(), when set (tests drive the dialog and end it).
    static inline std::function<void(Tfpickcolor &)> runHook;
    // Replaces the screen picker (tests); the button is then enabled.
    static inline std::function<std::optional<TColor>(QWidget *)> screenPickerHook;
    // Replaces the system colour dialog (tests).
    static inline std::function<std::optional<TColor>(TColor initial)> systemDialogHook;

    QTabWidget *pages;
    QComboBox *cbpalettes;
    TColorPaletteControl *palette;
    TColorPaletteControl *recent;
    QPushButton *bsystem;
    QPushButton *bscreen;
    QFrame *pbpreview;
    QLabel *lpreview;
    QSlider *sliders[3];
    QLineEdit *hexFields[3];
    QLineEdit *decFields[3];
    QCheckBox *cbwebsave;
    QFrame *pbfirstcolor;
    QLabel *lfirstcolor;
    QFrame *pbsecondcolor;
    QLabel *lseccolor;
    QLabel *lrgb;
    QPushButton *bbgtofg;
    QPushButton *bfgtobg;
    QFrame *pbnearestwebsavecolor;
    QPushButton *btakewebsave;
    QPushButton *bok;

private:
    void loadPalette(int index);
    void colorChosen(TColor color, Qt::MouseButton button);
    void showPreview(std::optional<TColor> color);
    void sliderChanged(int channel);
    void fieldEdited(int channel, bool hex);
    void webSafeToggled(bool on);
    void takeAsFirst(TColor color);
    void okClick();

    QList<ColorPalette> *m_palettes;
    TColor m_first = -1;
    TColor m_second = -1;
    bool m_settingSliders = false;
};

// The one way to the colour picker. With `preset` the dialog starts from
// `color`. True on "OK", with the chosen colour in `color`.
bool PickColor(TColor &color, bool preset, QWidget *parent = nullptr);
