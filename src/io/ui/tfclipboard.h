#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// "Zwischenablage": the clipboard's content in whatever form it has.
class Tfclipboard : public QDialog
{
    Q_OBJECT
public:
    explicit Tfclipboard(QWidget *parent = nullptr);

    // Shows what the clipboard holds now.
    void refresh();

    QLabel *formats = nullptr;
    QPlainTextEdit *textView = nullptr;
    QLabel *imageView = nullptr;
    QStackedWidget *views = nullptr;
    QPushButton *bClear = nullptr;
};
