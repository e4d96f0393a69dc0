/*
 * Shows the TTLPrinter's pages of the editor's document in a QPrintPreviewWidget, with a toolbar
 * for paging, zoom, print and close, and a status bar for hints and the page number. The widget
 * asks for pages through paintRequested, which re-runs the printer's full print of the editor,
 * counting pass included. An event filter catches mouse presses on the page and turns them into
 * zoom steps. pageChanged keeps the page label and the paging buttons in step with the widget
 * after each move or new layout.
 */
#include "io/ui/tfprintpreview.h"

#include "io/ui/ttlprinter.h"

#include <QAction>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

Tfprintpreview::Tfprintpreview(TTLPrinter &printer, QsciScintilla *editor, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfprintpreview"));
    setWindowTitle(QStringLiteral("Vorschau"));
    view = new QPrintPreviewWidget(&printer, this);
    connect(view, &QPrintPreviewWidget::paintRequested, this,
            [&printer, editor](QPrinter *) { printer.printDocument(editor); });

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QStyle::StandardPixmap icons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward,
                                      QStyle::SP_MediaSkipForward, QStyle::SP_FileDialogContentsView,
                                      QStyle::SP_DialogSaveButton, QStyle::SP_DialogCloseButton};
    int next = 0;
    // Each call takes the next icon from icons, so the order of the add calls below must match
    // that array: seven actions for seven icons.
    auto add = [this, bar, &icons, &next](const QString &hint, const QKeySequence &key, auto slot) {
        QAction *a = bar->addAction(style()->standardIcon(icons[next++]), hint);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        connect(a, &QAction::hovered, this, [this, a] { hintPanel->setText(QStringLiteral("  ") + a->statusTip()); });
        return a;
    };
    aFirst = add(QStringLiteral("Erste Seite anzeigen"), QKeySequence(Qt::ALT | Qt::Key_F),
                 [this] { view->setCurrentPage(1); pageChanged(); });
    aPrevious = add(QStringLiteral("Vorherige Seite anzeigen"), QKeySequence(Qt::ALT | Qt::Key_P),
                    [this] { view->setCurrentPage(currentPage() - 1); pageChanged(); });
    aNext = add(QStringLiteral("Nächste Seite anzeigen"), QKeySequence(Qt::ALT | Qt::Key_N),
                [this] { view->setCurrentPage(currentPage() + 1); pageChanged(); });
    aLast = add(QStringLiteral("Letzte Seite anzeigen"), QKeySequence(Qt::ALT | Qt::Key_L),
                [this] { view->setCurrentPage(pageCount()); pageChanged(); });
    // A plain click on the zoom button fits the whole page; the menu arrow, set up below through
    // MenuButtonPopup, offers page width and fixed percentages.
    aZoom = add(QStringLiteral("Zoomen"), QKeySequence(Qt::ALT | Qt::Key_Z), [this] { view->fitInView(); });
    auto *zoomMenu = new QMenu(this);
    zoomMenu->addAction(QStringLiteral("Ganze Seite"), this, [this] { view->fitInView(); });
    zoomMenu->addAction(QStringLiteral("Seitenbreite"), this, [this] { view->fitToWidth(); });
    for (int percent : {25, 50, 100, 200, 400})
        zoomMenu->addAction(QStringLiteral("%1%").arg(percent), this, [this, percent] { setZoom(percent); });
    aZoom->setMenu(zoomMenu);
    // widgetForAction returns null when the action has no tool button, hence the check.
    zoomButton = qobject_cast<QToolButton *>(bar->widgetForAction(aZoom));
    if (zoomButton)
        zoomButton->setPopupMode(QToolButton::MenuButtonPopup);
    aPrint = add(QStringLiteral("Drucken"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        if (printRequested)
            printRequested();
    });
    aClose = add(QStringLiteral("Vorschau schließen"), QKeySequence(Qt::ALT | Qt::Key_C), [this] { accept(); });

    auto *status = new QStatusBar(this);
    hintPanel = new QLabel(QStringLiteral("  "));
    pagePanel = new QLabel;
    status->addWidget(hintPanel, 1);
    status->addWidget(pagePanel);
    status->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(view, 1);
    layout->addWidget(status);
    resize(720, 860);

    // The page is drawn inside the preview widget's inner QGraphicsView, so the filter sits on
    // that view's viewport to see clicks on the page itself.
    if (auto *graphics = view->findChild<QGraphicsView *>())
        graphics->viewport()->installEventFilter(this);
    connect(view, &QPrintPreviewWidget::previewChanged, this, &Tfprintpreview::pageChanged);
    // Without a printer name, the plain "Drucken" tips stay.
    if (!printer.printerName().isEmpty()) {
        aPrint->setToolTip(QStringLiteral("Drucken (") + printer.printerName() + u')');
        aPrint->setStatusTip(QStringLiteral("Drucken auf ") + printer.printerName());
    }
}

void Tfprintpreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The pages are built only when the dialog appears, and are then shown from page 1 as a whole
    // page.
    view->updatePreview();
    view->setCurrentPage(1);
    view->fitInView();
    pageChanged();
}

int Tfprintpreview::currentPage() const { return view->currentPage(); }
int Tfprintpreview::pageCount() const { return view->pageCount(); }
double Tfprintpreview::zoomPercent() const { return view->zoomFactor() * 100.0; }
bool Tfprintpreview::wholePage() const { return view->zoomMode() == QPrintPreviewWidget::FitInView; }

void Tfprintpreview::setZoom(double percent)
{
    view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The factor is a fraction, so 50 percent gives 0.5.
    view->setZoomFactor(percent / 100.0);
}

void Tfprintpreview::pageClicked(Qt::MouseButton button)
{
    // The right button halves down to 25 percent, so 150 becomes 75 and 40 becomes 25. The left
    // button doubles up to 400, so 300 becomes 400. From whole-page mode a left click goes
    // straight to 100 percent, whatever the fitted factor was.
    if (button == Qt::RightButton) {
        setZoom(std::max(25.0, zoomPercent() / 2));
    } else if (button == Qt::LeftButton) {
        setZoom(wholePage() ? 100.0 : std::min(400.0, zoomPercent() * 2));
    }
}

void Tfprintpreview::pageChanged()
{
    const int page = currentPage(), count = pageCount();
    pagePanel->setText(QStringLiteral(" Seite: ") + QString::number(page) + QStringLiteral(" / ")
                       + QString::number(count));
    // With a single page, or none, all four paging actions are disabled.
    aFirst->setEnabled(page > 1);
    aPrevious->setEnabled(page > 1);
    aNext->setEnabled(page < count);
    aLast->setEnabled(page < count);
}

bool Tfprintpreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        pageClicked(static_cast<QMouseEvent *>(event)->button());
        // The press is consumed, so the view does not act on it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
