/*
 * A non-modal, always-on-top tool window with one rich-text editor. It loads and saves RTF files
 * through LoadRtfFile and SaveRtfFile. On "Markierung konvertieren" it replaces its content with
 * the RTF that the selectionAsRtf hook returns. m_fileName holds the last file loaded or saved and
 * is offered as the default name in the save dialog; hiding the window clears it.
 */
#include "io/ui/tfrtfviewer.h"

#include "common/dialogs.h"
#include "io/rtf.h"
#include "io/ui/rtftext.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("RTF-Dateien(*.rtf)|*.rtf");

} // namespace

Tfrtfviewer::Tfrtfviewer(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Tfrtfviewer"));
    setWindowTitle(QStringLiteral("Tagloom - RichText Viewer"));
    setModal(false);
    richEdit = new QTextEdit;
    richEdit->setObjectName(QStringLiteral("richEdit"));
    richEdit->setAcceptRichText(true);
    bLoad = new QPushButton(QStringLiteral("Eine Datei laden"));
    bSave = new QPushButton(QStringLiteral("Datei speichern"));
    bConvert = new QPushButton(QStringLiteral("Markierung konvertieren"));
    bClose = new QPushButton(QStringLiteral("Schließen"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bLoad);
    buttons->addWidget(bSave);
    buttons->addWidget(bConvert);
    buttons->addStretch(1);
    buttons->addWidget(bClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(richEdit, 1);
    layout->addLayout(buttons);
    resize(600, 420);

    connect(bLoad, &QPushButton::clicked, this, [this] {
        FileDialogRequest r;
        r.filter = kFilter;
        const QStringList files = Dialogs::instance().fileDialog(r);
        if (!files.isEmpty())
            loadFile(files.first());
        // The convert button is enabled here even when the file dialog was cancelled.
        bConvert->setEnabled(true);
    });
    connect(bSave, &QPushButton::clicked, this, [this] {
        FileDialogRequest r;
        r.mode = FileDialogRequest::Save;
        r.filter = kFilter;
        r.fileName = m_fileName;
        const QStringList files = Dialogs::instance().fileDialog(r);
        if (files.isEmpty())
            return;
        QString name = files.first();
        // ".rtf" is appended when the chosen name has no dot, or when its last dot lies in a
        // folder name. For example, "/tmp/a.b/notes" has its last dot at 6 and its last slash at
        // 8, so it becomes "/tmp/a.b/notes.rtf".
        if (!name.contains(u'.', Qt::CaseInsensitive) || name.lastIndexOf(u'.') < name.lastIndexOf(u'/'))
            name += QStringLiteral(".rtf");
        saveFile(name);
    });
    connect(bConvert, &QPushButton::clicked, this, &Tfrtfviewer::convertSelection);
    // Closing only hides the window and keeps its text; hideEvent still runs.
    connect(bClose, &QPushButton::clicked, this, &QWidget::hide);
}

bool Tfrtfviewer::loadFile(const QString &fileName)
{
    if (!LoadRtfFile(fileName, *richEdit->document())) {
        showError(QStringLiteral("Die Datei \"") + fileName
                  + QStringLiteral("\" kann nicht geladen werden. Entweder existiert sie nicht oder sie "
                                   "besitzen nicht die erforderlichen Rechte."));
        return false;
    }
    m_fileName = fileName;
    return true;
}

bool Tfrtfviewer::saveFile(const QString &fileName)
{
    if (!SaveRtfFile(fileName, *richEdit->document())) {
        showError(QStringLiteral("Fehler! Die Datei \"") + fileName
                  + QStringLiteral("\" konnte nicht gespeichert werden. Möglichweise ist sie "
                                   "schreibgeschützt oder sie haben nicht die erforderlichen Rechte!"));
        return false;
    }
    m_fileName = fileName;
    return true;
}

void Tfrtfviewer::convertSelection()
{
    // Without the hook the button does nothing; otherwise the whole content is replaced.
    if (!selectionAsRtf)
        return;
    RtfToTextDocument(Rtf::read(selectionAsRtf()), *richEdit->document());
}

void Tfrtfviewer::showEvent(QShowEvent *event)
{
    // The convert button is enabled only on the first show. After a hide, which disables it, it
    // comes back only through the load button.
    if (!m_shownOnce) {
        m_shownOnce = true;
        bConvert->setEnabled(true);
    }
    QDialog::showEvent(event);
}

void Tfrtfviewer::hideEvent(QHideEvent *event)
{
    bConvert->setEnabled(false);
    // The next save dialog then starts without a file name.
    m_fileName.clear();
    QDialog::hideEvent(event);
}
