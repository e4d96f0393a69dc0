/*
 * A non-modal tool window that shows what the system clipboard holds. It lists the clipboard's
 * formats and shows a preview, either text in a read-only editor or a picture in a scroll area,
 * chosen through a stacked widget. refresh rebuilds both whenever the clipboard reports new data,
 * and a button empties the clipboard.
 */
#include "io/ui/tfclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

Tfclipboard::Tfclipboard(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Tfclipboard"));
    setWindowTitle(QStringLiteral("Tagloom - Inhalt der Zwischenablage"));
    setModal(false);
    formats = new QLabel;
    formats->setWordWrap(true);
    textView = new QPlainTextEdit;
    textView->setReadOnly(true);
    imageView = new QLabel;
    imageView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *imageScroll = new QScrollArea;
    imageScroll->setWidget(imageView);
    imageScroll->setWidgetResizable(true);
    views = new QStackedWidget;
    views->addWidget(textView);
    views->addWidget(imageScroll);
    bClear = new QPushButton(QStringLiteral("Zwischenablage löschen"));
    bClear->setToolTip(QStringLiteral("Löscht den Inhalt der Zwischenablage"));
    auto *close = new QPushButton(QStringLiteral("Schließen"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bClear);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(formats);
    layout->addWidget(views, 1);
    layout->addLayout(buttons);
    resize(520, 360);

    connect(bClear, &QPushButton::clicked, this, [] { QApplication::clipboard()->clear(); });
    // The window closes by hiding, so it keeps its connections and can be shown again.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // This connection keeps the view current while the window exists, shown or hidden.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &Tfclipboard::refresh);
    refresh();
}

void Tfclipboard::refresh()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // mimeData() may return null; then the clipboard counts as empty.
    const QStringList kinds = data ? data->formats() : QStringList();
    formats->setText(kinds.isEmpty() ? QStringLiteral("Die Zwischenablage ist leer.")
                                     : QStringLiteral("Formate: ") + kinds.join(QStringLiteral(", ")));
    // A picture takes precedence over any text; page 1 of the stack is the scroll area.
    if (data && data->hasImage()) {
        imageView->setPixmap(QPixmap::fromImage(qvariant_cast<QImage>(data->imageData())));
        views->setCurrentIndex(1);
        return;
    }
    imageView->clear();
    QString text;
    // Text is taken in this order: plain text, HTML source, one URL per line, and last the raw
    // bytes of the first listed format read as UTF-8.
    if (data && data->hasText())
        text = data->text();
    else if (data && data->hasHtml())
        text = data->html();
    else if (data && data->hasUrls())
        for (const QUrl &u : data->urls())
            text += u.toString() + u'\n';
    else if (data && !kinds.isEmpty())
        text = QString::fromUtf8(data->data(kinds.first()));
    textView->setPlainText(text);
    views->setCurrentIndex(0);
}
