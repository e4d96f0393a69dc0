/*
 * Shows the tip-of-the-day dialog and the function that opens it. ShowTipOfDay loads the tips and
 * takes the start index, which also advances the stored one. It then runs the dialog and writes
 * the state of the "show at start" box back into the configuration. Inside the dialog, the
 * previous and next buttons only move m_index; showTip brings it back into range and updates the
 * label and the window title.
 */
#include "info/ui/tftipoftheday.h"

#include "common/config.h"
#include "common/dialogs.h"
#include "info/tips.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Tftipoftheday::Tftipoftheday(const QStringList &tips, int index, bool showAtStart, QWidget *parent)
    : QDialog(parent)
    , m_tips(tips)
    , m_index(index)
{
    setObjectName(QStringLiteral("Tftipoftheday"));
    auto *panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    // The panel is white with black text, whatever the style's palette is.
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);
    auto *picture = new QLabel(panel);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    auto *heading = new QLabel(QStringLiteral("Wußten sie schon...?"), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    ltip = new QLabel(panel);
    ltip->setObjectName(QStringLiteral("ltip"));
    ltip->setWordWrap(true);
    // Plain text, so markup characters in a tip are shown as written.
    ltip->setTextFormat(Qt::PlainText);
    ltip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ltip->setMinimumSize(340, 110);
    auto *text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(ltip, 1);
    auto *pl = new QHBoxLayout(panel);
    pl->addWidget(picture);
    pl->addLayout(text, 1);

    cbshowagain = new QCheckBox(QStringLiteral("Tip des Tages beim Start zeigen"), this);
    cbshowagain->setObjectName(QStringLiteral("cbshowagain"));
    cbshowagain->setChecked(showAtStart);
    bprevious = new QPushButton(QStringLiteral("Vorheriger"), this);
    bnext = new QPushButton(QStringLiteral("Nächster"), this);
    bdone = new QPushButton(QStringLiteral("Fertig"), this);
    bdone->setDefault(true);
    // With autoDefault off, Enter presses "Fertig" even after a navigation button was clicked.
    bprevious->setAutoDefault(false);
    bnext->setAutoDefault(false);
    connect(bprevious, &QPushButton::clicked, this, [this] {
        // m_index may reach -1 or pass the end here; showTip wraps it. With 4 tips, -1 becomes 3.
        --m_index;
        showTip();
    });
    connect(bnext, &QPushButton::clicked, this, [this] {
        ++m_index;
        showTip();
    });
    // "Fertig" is the cancel button too: Escape closes like it.
    connect(bdone, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbshowagain);
    bottom->addStretch(1);
    bottom->addWidget(bprevious);
    bottom->addWidget(bnext);
    bottom->addWidget(bdone);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(bottom);
    // With no tips, both navigation buttons stay disabled and showTip shows NoTipsText.
    const bool any = !m_tips.isEmpty();
    bprevious->setEnabled(any);
    bnext->setEnabled(any);
    showTip();
}

bool Tftipoftheday::showAtStart() const
{
    return cbshowagain->isChecked();
}

void Tftipoftheday::showTip()
{
    if (m_tips.isEmpty()) {
        ltip->setText(NoTipsText());
        setWindowTitle(QStringLiteral("Wußten sie schon...?"));
        return;
    }
    // The wrapped index is kept, so later clicks count on from a valid position.
    m_index = WrapTipIndex(m_index, int(m_tips.size()));
    QString text = TipText(m_tips[m_index]);
    // The label breaks lines at LF; the CR of the tip's line break is not shown.
    ltip->setText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setWindowTitle(TipCaption(m_index));
}

void ShowTipOfDay(const QString &dataFolder, QWidget *parent,
                  const std::function<void()> &writeConfiguration)
{
    const QString file = dataFolder + QStringLiteral("tips.tld");
    const std::optional<QStringList> tips = LoadTips(file);
    // An unreadable file returns before TakeTipIndex, so the stored position is not advanced and
    // the configuration is not written.
    if (!tips) {
        showError(QStringLiteral("Die Datei \"") + file + QStringLiteral("\" konnte nicht gelesen werden."));
        return;
    }
    const int index = TakeTipIndex(int(tips->size()));
    Tftipoftheday window(*tips, index, AppConfig.ShowTipOfDay, parent);
    // A set runHook replaces exec and receives the dialog. The checkbox is read the same way
    // afterwards.
    if (Tftipoftheday::runHook)
        Tftipoftheday::runHook(window);
    else
        window.exec();
    // The box is read however the dialog closed, since both "Fertig" and Escape reject.
    AppConfig.ShowTipOfDay = window.showAtStart();
    if (writeConfiguration)
        writeConfiguration();
}
