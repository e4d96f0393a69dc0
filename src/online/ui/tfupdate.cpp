/*
 * Builds the modal question about an available update from an UpdateInfo and records which of the
 * three buttons was pressed. Each button calls choose, which stores the answer and accepts the
 * dialog. Closing the dialog any other way leaves it rejected, and AskUpdate turns that into No.
 * Every value from the downloaded document is shown as plain text in a word-wrapped label.
 */
#include "online/ui/tfupdate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

Tfupdate::Tfupdate(const UpdateInfo &info, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfupdate"));
    setWindowTitle(QStringLiteral("Neues Update verfügbar"));
    auto *intro = new QLabel(QStringLiteral("Tagloom hat festgestellt, dass eine neue Version zur Verfügung "
                                            "steht. Wollen sie dieses Update nun herunterladen?"),
                             this);
    intro->setWordWrap(true);
    auto *form = new QFormLayout;
    // The values come from outside, and a QLabel would otherwise guess the text format and could
    // render markup found in them.
    auto plain = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        return l;
    };
    form->addRow(QStringLiteral("Versionsnummer:"), plain(info.version));
    form->addRow(QStringLiteral("Dateigröße:"), plain(info.size));
    form->addRow(QStringLiteral("Beschreibung:"), plain(info.description));
    const QUrl url(info.address.trimmed());
    ldownload = plain(IsWebAddress(info.address)
                          ? QString(url.host() + QStringLiteral(" (") + url.toDisplayString() + u')')
                          : QString(info.address + QStringLiteral(" (keine Webadresse, wird nicht geöffnet)")));
    ldownload->setObjectName(QStringLiteral("ldownload"));
    form->addRow(QStringLiteral("Download von:"), ldownload);
    byes = new QPushButton(QStringLiteral("Ja"), this);
    bno = new QPushButton(QStringLiteral("Nein"), this);
    bnever = new QPushButton(QStringLiteral("Nie"), this);
    // "Ja" is the default button, so Enter chooses it.
    byes->setDefault(true);
    connect(byes, &QPushButton::clicked, this, [this] { choose(UpdateAnswer::Yes); });
    connect(bno, &QPushButton::clicked, this, [this] { choose(UpdateAnswer::No); });
    connect(bnever, &QPushButton::clicked, this, [this] { choose(UpdateAnswer::Never); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(byes);
    buttons->addWidget(bno);
    buttons->addWidget(bnever);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// The answer is stored before accept() so that, once the dialog reports Accepted, answer() holds
// the button that was pressed.
void Tfupdate::choose(UpdateAnswer answer)
{
    m_answer = answer;
    accept();
}

UpdateAnswer AskUpdate(const UpdateInfo &info, QWidget *parent)
{
    Tfupdate dialog(info, parent);
    if (Tfupdate::runHook)
        Tfupdate::runHook(dialog);
    else
        dialog.exec();
    // A rejected dialog (Escape or the window's close button) gives No no matter what m_answer
    // holds.
    return dialog.result() == QDialog::Accepted ? dialog.answer() : UpdateAnswer::No;
}
