#pragma once

#include "io/printlayout.h"

#include <Qsci/qsciprinter.h>

#include <QColor>
#include <QDateTime>

class QsciScintilla;

// The editor's printer with the program's header and footer lines, frames and
// page-number macros drawn in its page hook.
class TTLPrinter : public QsciPrinter
{
public:
    explicit TTLPrinter(PrinterMode mode = QPrinter::HighResolution);

    QString title;
    bool highlight = true;
    bool colour = true;
    bool lineNumbers = false;
    QColor background = Qt::white;
    bool roman = false;
    QList<PrintLine> header;
    QList<PrintLine> footer;
    int headerFrame = pfLine;
    int footerFrame = pfLine;
    QColor headerLineColor = Qt::black;
    QColor headerShadeColor = QColor(192, 192, 192);
    QColor footerLineColor = Qt::black;
    QColor footerShadeColor = QColor(192, 192, 192);
    QDateTime now;

    // Prints the editor's document to this printer: a layout pass first counts
    // the pages for "$PAGECOUNT$". False when printing failed.
    bool printDocument(QsciScintilla *editor);
    int pageCount() const { return m_pageCount; }

    void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) override;

private:
    void copySettingsTo(TTLPrinter &other) const;
    bool printWithEditorSettings(QsciScintilla *editor);

    int m_pageCount = 1;
    int m_pagesSeen = 0;
};
