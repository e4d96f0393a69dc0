#pragma once

#include "common/colors.h"

#include <QDialog>

#include <functional>
#include <optional>

class EditorBuffer;
class QLabel;
class QLineEdit;
class QPushButton;

// "Tagloom - Farbverlauf erstellen": a text and two colours become a colour
// line that replaces the selection of the active document.
class Tfcreatecolorline : public QDialog
{
    Q_OBJECT
public:
    Tfcreatecolorline(EditorBuffer &editor, QWidget *parent = nullptr);

    TColor color1() const { return m_color1; }
    TColor color2() const { return m_color2; }
    void setColors(TColor c1, TColor c2);
    // The colour at the preview's column x.
    TColor previewColor(int x) const;

    // Instead of exec(), when set (tests drive the dialog and end it).
    static inline std::function<void(Tfcreatecolorline &)> runHook;
    // Replaces the system colour dialog (tests).
    static inline std::function<std::optional<TColor>(TColor initial)> colorDialogHook;

    QLineEdit *etext;
    QWidget *Color1;
    QWidget *Color2;
    QLabel *iEx;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
    QPushButton *Button6;

    // Chooses a new colour for ellipse 1 or 2 through the colour dialog.
    void chooseColor(int which);

private:
    void drawPreview();
    void createClick();

    EditorBuffer &m_editor;
    TColor m_color1;
    TColor m_color2;
};

// The command "Farbverläufe erstellen".
void RunColorLineDialog(EditorBuffer &editor, QWidget *parent);
