#pragma once

#include "io/syntaxexport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QsciScintilla;

// The editor's text with the style of every character, styled over the whole
// document so that a part keeps the colours it has in context; the selection
// as character offsets into that text.
StyledText StyledTextOf(QsciScintilla *editor, qsizetype *selectionFrom = nullptr,
                        qsizetype *selectionTo = nullptr);

// The editor's selection as syntax-coloured RTF in its own font and size.
QByteArray SelectionAsRtf(QsciScintilla *editor);

// "Syntax exportieren".
class Tfexport : public QDialog
{
    Q_OBJECT
public:
    explicit Tfexport(QsciScintilla *editor, QWidget *parent = nullptr);

    // "OK": exports as chosen; false when nothing was exported.
    bool runExport();

    QComboBox *cbType = nullptr;
    QCheckBox *cbSelection = nullptr;
    QCheckBox *cbSkeleton = nullptr;
    QComboBox *cbSize = nullptr;
    QFontComboBox *cbFont = nullptr;
    QComboBox *cbTarget = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bCancel = nullptr;

private:
    void typeChanged(int index);

    QsciScintilla *m_editor;
};
