#pragma once

#include <QDialog>

class EditorBuffer;
class QLineEdit;
class QSpinBox;
class TTLEditorSheet;

// "Gehe zu Zeile": the line number with a look at that line's text.
class Tfgoto : public QDialog
{
    Q_OBJECT
public:
    explicit Tfgoto(const EditorBuffer &buffer, QWidget *parent = nullptr);

    QSpinBox *seLine() const { return m_line; }
    QLineEdit *eLineText() const { return m_lineText; }

private:
    const EditorBuffer &m_buffer;
    QSpinBox *m_line;
    QLineEdit *m_lineText;
};

// The command "Gehe zu Zeile..."; true when the caret was moved.
bool ShowGotoDialog(QWidget *parent, TTLEditorSheet &sheet);
