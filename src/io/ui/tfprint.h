#pragma once

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QsciScintilla;
class TTLPrinter;

// A button that shows a colour and lets the user choose another.
class TColorButton;

// "Tagloom - Drucken": print options, the six header and footer boxes, the
// preview and printing of the active document.
class Tfprint : public QDialog
{
    Q_OBJECT
public:
    // `designFiles`: header left, centre, right, footer left, centre, right.
    Tfprint(QsciScintilla *editor, const QString &caption, const QStringList &designFiles,
            QWidget *parent = nullptr);
    ~Tfprint() override;

    // Copies the options and the header and footer lines into the printer.
    void copySettings(TTLPrinter &printer) const;
    // "Vorschau" and "Drucken".
    void preview();
    bool print();

    // Replace the modal dialogs (tests): the print dialog, the preview window,
    // the font dialog of "Schriftart...".
    std::function<bool(QPrinter &)> printDialog;
    std::function<void(class Tfprintpreview &)> previewDialog;
    std::function<std::optional<QFont>(const QFont &)> chooseFont;

    QTabWidget *pages = nullptr;
    QLineEdit *eTitle = nullptr;
    QCheckBox *cbSyntax = nullptr;
    QCheckBox *cbColor = nullptr;
    QCheckBox *cbLineNumbers = nullptr;
    QCheckBox *cbRoman = nullptr;
    TColorButton *bBackground = nullptr;
    QCheckBox *cbHeaderLine = nullptr, *cbHeaderBox = nullptr, *cbHeaderShade = nullptr;
    QCheckBox *cbFooterLine = nullptr, *cbFooterBox = nullptr, *cbFooterShade = nullptr;
    TColorButton *bHeaderLineColor = nullptr, *bHeaderShadeColor = nullptr;
    TColorButton *bFooterLineColor = nullptr, *bFooterShadeColor = nullptr;
    // Header left, centre, right, footer left, centre, right.
    std::array<QTextEdit *, 6> boxes{};
    QPushButton *bPreview = nullptr;
    QPushButton *bPrint = nullptr;
    QPushButton *bPrinter = nullptr;
    QPushButton *bCancel = nullptr;

    // The context menu's commands on a box.
    void insertMacro(QTextEdit *box, const QString &macro);
    void chooseLineFont(QTextEdit *box);

    void done(int result) override;

private:
    QsciScintilla *m_editor;
    QStringList m_files;
    std::unique_ptr<TTLPrinter> m_printer;
};

class TColorButton : public QWidget
{
    Q_OBJECT
public:
    TColorButton(const QColor &color, QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QPushButton *button = nullptr;

private:
    QColor m_color;
};
