/*
 * Shows the first-run dialog that picks which file types the program is tied to in the file
 * manager, together with a menu caption field and one extra checkbox. Each row of kTypes yields
 * one checkbox, in the same order. apply writes each box into the setting its row points at, plus
 * the caption text. The OK button calls apply and then accepts.
 */
#include "app/ui/tflaunchfirsttime.h"

#include "common/config.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A checkbox caption paired with a pointer to the bool member of the configuration that the box
// controls.
struct TypeRow {
    const char16_t *caption;
    bool TTLAppConfiguration::*setting;
};
const TypeRow kTypes[] = {
    {u".html/.htm (HTML Dokumente)", &TTLAppConfiguration::ShellHTML},
    {u".shtml/.dhtml (DHTML Dokumente)", &TTLAppConfiguration::ShellDHTML},
    {u".js (Java-Skripte)", &TTLAppConfiguration::ShellJS},
    {u".vs/.vbs (VisualBasic-Skripte)", &TTLAppConfiguration::ShellVBS},
    {u".pl/.cgi/.cf/.pm (Perl-Dateien)", &TTLAppConfiguration::ShellPerl},
    {u".php/.php3/.phtml (PHP Dateien)", &TTLAppConfiguration::ShellPHP},
    {u".xml (XML Dokumente)", &TTLAppConfiguration::ShellXML},
    {u".css (Cascading Style Sheets)", &TTLAppConfiguration::ShellCSS},
    {u".txt (Textdateien)", &TTLAppConfiguration::ShellTXT},
    {u".inc (Includes)", &TTLAppConfiguration::ShellInclude},
};
} // namespace

Tflaunchfirsttime::Tflaunchfirsttime(QWidget *parent)
    : QDialog(parent)
    , m_menuText(new QLineEdit(QStringLiteral("Mit Tagloom bearbeiten"), this))
    , m_ie(new QCheckBox(QStringLiteral("Als HTML Editor im Internet Explorer registrieren"), this))
{
    setObjectName(QStringLiteral("flaunchfirsttime"));
    setWindowTitle(QStringLiteral("Explorerverknüpfungen"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Mit welchen Dateitypen soll Tagloom im Windows "
                                            "Explorer verknüpft werden?"),
                             this);
    label->setWordWrap(true);
    layout->addWidget(label);
    // Boxes are appended in kTypes order and start checked. apply relies on m_boxes[i] belonging
    // to kTypes[i].
    for (const TypeRow &row : kTypes) {
        auto *box = new QCheckBox(QString::fromUtf16(row.caption), this);
        box->setChecked(true);
        layout->addWidget(box);
        m_boxes.append(box);
    }
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Beschriftung:"), m_menuText);
    layout->addLayout(form);
    m_ie->setChecked(true);
    layout->addWidget(m_ie);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // Rejecting the dialog, for example with Esc, does not call apply and leaves the configuration
    // as it was.
    connect(ok, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
}

void Tflaunchfirsttime::apply()
{
    // Writes through the member pointer; for example, the third box sets AppConfig.ShellJS. The IE
    // box is not written here, and callers read it through registerIE().
    for (int i = 0; i < m_boxes.size(); ++i)
        AppConfig.*kTypes[i].setting = m_boxes[i]->isChecked();
    AppConfig.ShellMenuText = m_menuText->text();
}
