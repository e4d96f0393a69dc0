/*
 * Shows a read-only information panel for each loaded plugin, with one tab per plugin: the host's
 * own entries come first, then the EPS plugins. Each tab is remembered by a Tab record that holds
 * its kind and file name. The constructor builds the tab bar, a form of caption/value label pairs
 * and the action buttons, then connects currentChanged to showTab, which clears every label and
 * button and fills them again for the chosen tab. Plugins are looked up by file name each time
 * they are used, so a tab whose plugin can no longer be found shows an empty panel. Info acts only
 * on host entries; help, configure and uninstall act only on EPS tabs, through epsIndex.
 */
#include "extensions/ui/tfplugins.h"

#include "common/dialogs.h"
#include "extensions/pluginhost.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Both parts are HTML-escaped because the value labels render rich text. An empty text gives an
// empty string rather than an empty anchor. For example, the E-Mail field passes "mailto:" with an
// empty address and gets nothing.
QString link(const QString &target, const QString &text)
{
    if (text.isEmpty())
        return {};
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

Tfplugins::Tfplugins(PluginHost &host, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("Tfplugins"));
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tcPlugins"));
    m_tabs->setExpanding(false);
    // Tabs and m_tabList entries are appended in the same order, so tab index t always addresses
    // m_tabList[t].
    for (int i = 0; i < host.count(); ++i) {
        m_tabs->addTab(host.entry(i).Name());
        m_tabList.append({false, host.entry(i).FileName()});
    }
    TEPS &eps = host.eps();
    for (int j = 0; j < eps.PluginCount(); ++j) {
        m_tabs->addTab(eps.Plugin(j).Name);
        m_tabList.append({true, eps.Plugin(j).FileName});
    }
    // The count is host.count() plus eps.PluginCount(); for example, 3 host entries and 2 EPS
    // plugins give "(5 Plugins geladen)".
    setWindowTitle(QStringLiteral("Plugininformationen (%1 Plugins geladen)").arg(m_tabList.size()));

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lName"));
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    // A separate label is needed because showTab switches this caption between "Autor:" and
    // "Lizenz:"; the "Autor:" row uses it instead of a fixed caption.
    m_secondCaption = new QLabel(QStringLiteral("Autor:"), this);
    auto *form = new QFormLayout;
    form->addRow(m_name);
    // m_values keeps the fixed captions in form order, and value() finds labels by these captions
    // even while the visible second caption reads "Lizenz:".
    for (const char16_t *field : {u"Autor:", u"Copyright:", u"Internet:", u"E-Mail:", u"Beschreibung:",
                                  u"Dateiname:", u"Dateigröße:", u"Schnittstelle:", u"Plugintyp:"}) {
        auto *value = new QLabel(this);
        value->setWordWrap(true);
        value->setTextFormat(Qt::RichText);
        value->setTextInteractionFlags(Qt::TextBrowserInteraction);
        value->setOpenExternalLinks(true);
        const QString caption = QString::fromUtf16(field);
        m_values.append({caption, value});
        if (caption == u"Autor:")
            form->addRow(m_secondCaption, value);
        else
            form->addRow(caption, value);
    }

    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_info = button(QStringLiteral("Info anzeigen"), "btInfo");
    m_help = button(QStringLiteral("Hilfe anzeigen"), "btHelp");
    m_config = button(QStringLiteral("Konfiguration"), "btConfig");
    m_uninstall = button(QStringLiteral("Deinstallieren"), "btUninstall");
    QPushButton *ok = button(QStringLiteral("OK"), "btOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Info applies only to a host tab; the host index is looked up again by file name when the
    // button is clicked.
    connect(m_info, &QPushButton::clicked, this, [this] {
        const int t = m_tabs->currentIndex();
        if (t >= 0 && !m_tabList[t].eps)
            m_host.ShowAbout(m_host.indexOfFile(m_tabList[t].fileName));
    });
    connect(m_help, &QPushButton::clicked, this, [this] { m_host.eps().ShowPluginHelp(epsIndex()); });
    connect(m_config, &QPushButton::clicked, this, [this] { m_host.eps().ConfigurePlugin(epsIndex()); });
    // epsIndex is -1 for a host tab or for an EPS file that is no longer listed, so no question is
    // asked in those cases.
    connect(m_uninstall, &QPushButton::clicked, this, [this] {
        const int j = epsIndex();
        if (j < 0)
            return;
        // Deleting a file is not undone: ask first.
        const QString question = QStringLiteral("Soll das Plugin \"%1\" wirklich deinstalliert werden?\r"
                                                "Die Datei %2 wird dabei gelöscht.")
                                     .arg(m_host.eps().Plugin(j).Name, m_host.eps().Plugin(j).FileName);
        // No is the default button, so pressing Enter alone never deletes the file.
        if (Dialogs::instance().message(QStringLiteral("Tagloom"), question, DlgIcon::Question,
                                        DlgButton::Yes | DlgButton::No, DlgButton::No)
            == DlgButton::Yes)
            m_host.eps().UninstallPlugin(j);
    });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_info, m_help, m_config, m_uninstall})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(520, 380);

    // The first addTab emits currentChanged before this connection exists, so the explicit call
    // below fills the first tab. With no plugins the index is -1, and showTab only clears and
    // disables.
    connect(m_tabs, &QTabBar::currentChanged, this, &Tfplugins::showTab);
    showTab(m_tabs->currentIndex());
}

// A linear search over the nine captions that returns nullptr for an unknown one. The set lambda
// in showTab uses the result directly, so its captions must match the constructor's list exactly.
QLabel *Tfplugins::value(const QString &field) const
{
    for (const auto &[caption, label] : m_values)
        if (caption == field)
            return label;
    return nullptr;
}

// The EPS index is found by file name rather than by tab position; the result is -1 when there is
// no tab, when the tab is a host tab, or when the file is not found.
int Tfplugins::epsIndex() const
{
    const int t = m_tabs->currentIndex();
    if (t < 0 || !m_tabList[t].eps)
        return -1;
    return m_host.eps().IndexOfFile(m_tabList[t].fileName);
}

void Tfplugins::showTab(int index)
{
    // Everything is reset first, so a tab that returns early shows blank fields and disabled
    // buttons instead of the previous tab's data.
    for (const auto &field : m_values)
        field.second->clear();
    m_name->clear();
    m_info->setEnabled(false);
    for (QPushButton *b : {m_help, m_config, m_uninstall})
        b->setEnabled(false);
    if (index < 0 || index >= m_tabList.size())
        return;
    const Tab &tab = m_tabList[index];
    auto set = [this](const char16_t *field, const QString &text) {
        value(QString::fromUtf16(field))->setText(text);
    };
    // The EPS branch never sets Beschreibung, so that field stays empty from the reset. The type
    // comparison is made case-insensitive through toUpper.
    if (tab.eps) {
        const int j = m_host.eps().IndexOfFile(tab.fileName);
        if (j < 0)
            return;   // uninstalled meanwhile
        const TEPSPluginInfo &p = m_host.eps().Plugin(j);
        m_name->setText(p.Name + p.Version);
        m_secondCaption->setText(QStringLiteral("Autor:"));
        set(u"Autor:", p.Author.toHtmlEscaped());
        set(u"Copyright:", p.Copyright.toHtmlEscaped());
        set(u"Internet:", link(p.Web, p.Web));
        set(u"E-Mail:", link(QStringLiteral("mailto:") + p.EMail, p.EMail));
        set(u"Dateiname:", p.FileName.toHtmlEscaped());
        set(u"Dateigröße:", FileSizeText(p.FileName));
        set(u"Schnittstelle:", QStringLiteral("Version 1"));
        set(u"Plugintyp:", m_host.eps().PluginTypeName(j).toUpper() == u"BRUNNFELD"
                               ? QStringLiteral("Brunnfeld's HTML Editor")
                               : QStringLiteral("EPS Plugin"));
        for (QPushButton *b : {m_help, m_config, m_uninstall})
            b->setEnabled(true);
        return;
    }
    const int i = m_host.indexOfFile(tab.fileName);
    if (i < 0)
        return;
    const PluginEntry &e = m_host.entry(i);
    const auto text = [](const QByteArray &b) { return QString::fromUtf8(b).toHtmlEscaped(); };
    const bool own = e.Kind() == TL_KIND_TAGLOOM;
    // Names of other kinds are cut to 255 characters before a blank and the version are appended.
    m_name->setText(own ? e.Name() : e.Name().left(255) + u' ' + QString::fromUtf8(e.version));
    m_secondCaption->setText(own ? QStringLiteral("Autor:") : QStringLiteral("Lizenz:"));
    set(u"Autor:", own ? text(e.author) : text(e.licence));
    set(u"Copyright:", own ? QString() : text(e.copyright));
    set(u"Internet:", own ? link(QString::fromUtf8(e.web), QString::fromUtf8(e.web)) : QString());
    set(u"Beschreibung:", text(e.description));
    set(u"Dateiname:", text(e.fileName));
    set(u"Dateigröße:", text(e.sizeText));
    set(u"Schnittstelle:", e.record.InterfaceVersion > 0
                               ? QStringLiteral("Version %1").arg(e.record.InterfaceVersion)
                               : QStringLiteral("unbekannt"));
    set(u"Plugintyp:", own ? QStringLiteral("Tagloom") : QStringLiteral("Weaverslave"));
    // Help, configure and uninstall stay disabled from the reset, because they serve only EPS
    // tabs.
    m_info->setEnabled(own);
}
