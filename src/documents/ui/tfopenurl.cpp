/*
 * Builds the "Webseite öffnen" dialog from fixed pixel positions. It has an editable address box
 * filled from the saved address history, OK, Abbrechen and Erweitert buttons, and a hidden panel
 * for browser emulation and optional login. Erweitert toggles that panel and switches the dialog
 * between its two fixed heights. OK packs every field into a PageRequest and passes it, with the
 * document list and the history, to OpenWebPage. The dialog then closes unless the result asks for
 * an address.
 */
#include "documents/ui/tfopenurl.h"

#include "documents/openurl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Dialog width; the combo and the buttons are placed relative to it.
constexpr int kWidth = 400;
// Height with the advanced panel hidden; the panel's top edge also sits here.
constexpr int kSimpleHeight = 78;
// Height with the advanced panel shown.
constexpr int kAdvancedHeight = 201;
} // namespace

Tfopenurl::Tfopenurl(DocumentList &docs, QWidget *parent)
    : QDialog(parent)
    , m_docs(docs)
    , m_history(LoadAddressHistory())
{
    setWindowTitle(QStringLiteral("Webseite öffnen"));

    auto *address = new QLabel(QStringLiteral("Adresse:"), this);
    address->setGeometry(8, 12, 60, 20);
    cbaddress = new QComboBox(this);
    cbaddress->setEditable(true);
    // Typed addresses are not added to the drop-down items.
    cbaddress->setInsertPolicy(QComboBox::NoInsert);
    cbaddress->addItems(m_history);
    cbaddress->setEditText(QStringLiteral("http://"));
    cbaddress->setGeometry(70, 10, kWidth - 78, 24);
    address->setBuddy(cbaddress);

    bok = new QPushButton(QStringLiteral("OK"), this);
    bok->setDefault(true);
    // The three 76-pixel buttons sit at x 152, 234 and 316 with 6-pixel gaps, so the last one ends
    // 8 pixels from the right edge.
    bok->setGeometry(kWidth - 248, 44, 76, 26);
    bcancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    bcancel->setGeometry(kWidth - 166, 44, 76, 26);
    badvanced = new QPushButton(QStringLiteral("Erweitert >>"), this);
    badvanced->setGeometry(kWidth - 84, 44, 76, 26);
    connect(bok, &QPushButton::clicked, this, &Tfopenurl::bokClick);
    connect(bcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(badvanced, &QPushButton::clicked, this, &Tfopenurl::toggleAdvanced);

    m_advanced = new QWidget(this);
    // The panel fills the extra height minus a 4-pixel margin: 201 - 78 - 4 = 119 pixels high, 384
    // wide.
    m_advanced->setGeometry(8, kSimpleHeight, kWidth - 16, kAdvancedHeight - kSimpleHeight - 4);
    auto *advancedLayout = new QFormLayout(m_advanced);
    advancedLayout->setContentsMargins(0, 0, 0, 0);
    cbbrowserid = new QComboBox(m_advanced);
    cbbrowserid->setEditable(true);
    advancedLayout->addRow(QStringLiteral("Browser emulieren:"), cbbrowserid);
    cbUseAuth = new QGroupBox(QStringLiteral("Server erfordert Authentifizierung"), m_advanced);
    cbUseAuth->setCheckable(true);
    cbUseAuth->setChecked(false);
    auto *authLayout = new QFormLayout(cbUseAuth);
    euser = new QLineEdit(cbUseAuth);
    epassword = new QLineEdit(cbUseAuth);
    epassword->setEchoMode(QLineEdit::Password);
    authLayout->addRow(QStringLiteral("Benutzername:"), euser);
    authLayout->addRow(QStringLiteral("Passwort:"), epassword);
    advancedLayout->addRow(cbUseAuth);
    // Hidden to match m_advancedShown starting false; only toggleAdvanced shows it.
    m_advanced->hide();

    setFixedSize(kWidth, kSimpleHeight);
}

void Tfopenurl::toggleAdvanced()
{
    m_advancedShown = !m_advancedShown;
    m_advanced->setVisible(m_advancedShown);
    badvanced->setText(m_advancedShown ? QStringLiteral("Einfach <<") : QStringLiteral("Erweitert  >>"));
    // A fixed size sets both the minimum and the maximum, so the window itself grows or shrinks to
    // reveal or cut off the panel.
    setFixedSize(kWidth, m_advancedShown ? kAdvancedHeight : kSimpleHeight);
}

void Tfopenurl::bokClick()
{
    const PageRequest request{cbaddress->currentText(), cbbrowserid->currentText(),
                              cbUseAuth->isChecked(), euser->text(), epassword->text()};
    const OpenUrlResult result = OpenWebPage(m_docs, request, m_history);
    // Only NeedAddress keeps the dialog open, with focus back on the address; every other result
    // closes it.
    if (result == OpenUrlResult::NeedAddress) {
        cbaddress->setFocus();
        return;
    }
    // The password is emptied from its field before the dialog closes.
    epassword->clear();
    accept();
}

void Tfopenurl::run(DocumentList &docs, QWidget *parent)
{
    // The result of exec() is not used; any loading has already happened inside bokClick.
    Tfopenurl dialog(docs, parent);
    dialog.exec();
}
