#include "app/ui/tfmain.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

Tfmain::Tfmain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmain"));
    setWindowTitle(QStringLiteral("Tagloom 1.4b"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabeditors"));
    m_tabs->setDocumentMode(true);
    setCentralWidget(m_tabs);
    for (QLabel *&panel : m_panels) {
        panel = new QLabel(this);
        statusBar()->addWidget(panel);
    }
    resize(900, 640);
}

QsciScintilla *Tfmain::addEditor(const QString &caption)
{
    auto *editor = new QsciScintilla(m_tabs);
    editor->setUtf8(true);
    auto *lexer = new QsciLexerHTML(editor);
    editor->setLexer(lexer);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, QStringLiteral("00000"));
    m_tabs->addTab(editor, caption);
    return editor;
}
