#pragma once

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QToolButton;
class TTLPrinter;
class QsciScintilla;

// "Vorschau": the printer's pages of the document, with paging and zoom.
class Tfprintpreview : public QDialog
{
    Q_OBJECT
public:
    Tfprintpreview(TTLPrinter &printer, QsciScintilla *editor, QWidget *parent = nullptr);

    int currentPage() const;
    int pageCount() const;
    // Zoom in percent of the natural size; whole page shown.
    double zoomPercent() const;
    bool wholePage() const;

    // The mouse on the page: the right button halves, the left doubles.
    void pageClicked(Qt::MouseButton button);

    // "Drucken" of the preview.
    std::function<void()> printRequested;

    QPrintPreviewWidget *view = nullptr;
    QAction *aFirst = nullptr, *aPrevious = nullptr, *aNext = nullptr, *aLast = nullptr;
    QAction *aZoom = nullptr, *aPrint = nullptr, *aClose = nullptr;
    QToolButton *zoomButton = nullptr;
    QLabel *hintPanel = nullptr;
    QLabel *pagePanel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void pageChanged();
    void setZoom(double percent);

    double m_baseFactor = 1.0;
};
