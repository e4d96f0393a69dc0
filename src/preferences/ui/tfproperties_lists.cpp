// The pages of the user's lists (autocorrect, code templates, own objects) and
// what "OK" does with them.
#include "preferences/ui/tfproperties.h"

#include "app/settings.h"
#include "app/shellintegration.h"
#include "common/dialogs.h"
#include "preferences/autocorrect.h"
#include "preferences/ui/tfaddedituserobject.h"
#include "preferences/ui/tfcodetemplate.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace {

QPushButton *button(const QString &caption, const char *name, QWidget *parent, QLayout *layout)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

} // namespace

// Adds the list widgets to the stack pages at indices 1, 5 and 8, which must already exist with a
// layout; page 1's layout is cast to QVBoxLayout, so it must be one. Each list starts from a copy:
// autocorrect pairs become tree rows, templates go into m_templateList and objects are read from
// disk.
void Tfproperties::buildListPages()
{
    // Autokorrektur: the list above the option boxes.
    {
        QWidget *p = m_stack->widget(1);
        auto *tools = new QHBoxLayout;
        auto *add = button(QStringLiteral("Neuen Eintrag hinzufügen"), "bAddReplace", p, tools);
        auto *del = button(QStringLiteral("Markierten Eintrag entfernen"), "bDeleteReplace", p, tools);
        auto *clear = button(QStringLiteral("Komplette Liste löschen"), "bClearReplace", p, tools);
        add->setToolTip(QStringLiteral("Fügt ein neues Wortpaar zur Liste hinzu"));
        del->setToolTip(QStringLiteral("Entfernt das markierte Wortpaar"));
        clear->setToolTip(QStringLiteral("Entfernt alle Einträge der Liste"));
        connect(add, &QPushButton::clicked, this, &Tfproperties::bAddReplaceClick);
        connect(del, &QPushButton::clicked, this, &Tfproperties::bDeleteReplaceClick);
        connect(clear, &QPushButton::clicked, this, &Tfproperties::bClearReplaceClick);
        m_replaceList = new QTreeWidget(p);
        m_replaceList->setObjectName(QStringLiteral("ReplaceList"));
        m_replaceList->setRootIsDecorated(false);
        m_replaceList->setHeaderLabels({QStringLiteral("Ersetzen"), QStringLiteral("Durch")});
        m_replaceList->setToolTip(QStringLiteral("Diese Wörter werden beim Tippen ersetzt"));
        // Inserting at positions 0 and 1 puts the buttons and the list above the option boxes the
        // page already holds.
        auto *v = static_cast<QVBoxLayout *>(p->layout());
        v->insertLayout(0, tools);
        v->insertWidget(1, m_replaceList);
        if (m_env.autoCorrect)
            for (const AutoCorrectEntry &e : m_env.autoCorrect->entries)
                new QTreeWidgetItem(m_replaceList, {e.from, e.to});
    }
    // Codevorlagen
    {
        QWidget *p = m_stack->widget(5);
        p->layout()->addWidget(new QLabel(QStringLiteral("Vorhandene Tastaturvorlagen:"), p));
        m_templates = new QTreeWidget(p);
        m_templates->setObjectName(QStringLiteral("lwcodetemplates"));
        m_templates->setRootIsDecorated(false);
        m_templates->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Beschreibung")});
        m_templates->setToolTip(QStringLiteral("Die Vorlagen, die Ctrl+J im Editor einsetzt"));
        p->layout()->addWidget(m_templates);
        auto *tools = new QHBoxLayout;
        auto *add = button(QStringLiteral("Hinzufügen"), "bAddTemplate", p, tools);
        auto *edit = button(QStringLiteral("Bearbeiten"), "bEditTemplate", p, tools);
        auto *del = button(QStringLiteral("Entfernen"), "bDeleteTemplate", p, tools);
        add->setToolTip(QStringLiteral("Legt eine neue Codevorlage an"));
        edit->setToolTip(QStringLiteral("Ändert Name und Beschreibung der markierten Vorlage"));
        del->setToolTip(QStringLiteral("Entfernt die markierte Vorlage"));
        static_cast<QVBoxLayout *>(p->layout())->addLayout(tools);
        connect(add, &QPushButton::clicked, this, &Tfproperties::bAddTemplateClick);
        connect(edit, &QPushButton::clicked, this, &Tfproperties::bEditTemplateClick);
        connect(del, &QPushButton::clicked, this, &Tfproperties::bDeleteTemplateClick);
        p->layout()->addWidget(new QLabel(QStringLiteral("Code:"), p));
        m_templateCode = new QsciScintilla(p);
        m_templateCode->setObjectName(QStringLiteral("SynCodeTemplates"));
        m_templateCode->setUtf8(true);
        m_templateCode->setMinimumHeight(120);
        m_templateCode->setToolTip(QStringLiteral("Der Code der Vorlage; ein senkrechter Strich | "
                                                  "markiert die Stelle des Cursors"));
        p->layout()->addWidget(m_templateCode);
        p->layout()->addWidget(new QLabel(QStringLiteral("Im Editor Ctrl+J drücken, um eine Codevorlage aufzurufen."), p));
        connect(m_templates, &QTreeWidget::currentItemChanged, this, [this] { templateSelected(); });
        // The code follows every change, so no way of leaving the editor loses it.
        connect(m_templateCode, &QsciScintilla::textChanged, this, [this] { storeTemplateCode(); });
        // A copy: edits here reach *m_env.codeTemplates only in bOKClick; with no list the page
        // starts empty.
        if (m_env.codeTemplates)
            m_templateList = *m_env.codeTemplates;
        // The rebuilt tree has no current row, so the code editor starts empty and disabled.
        fillTemplates();
    }
    // Eigene Objekte
    {
        QWidget *p = m_stack->widget(8);
        p->layout()->addWidget(new QLabel(QStringLiteral("Verfügbare Objekte:"), p));
        m_objects = new QListWidget(p);
        m_objects->setObjectName(QStringLiteral("lwUser"));
        m_objects->setViewMode(QListView::IconMode);
        m_objects->setIconSize(QSize(32, 32));
        m_objects->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_objects->setToolTip(QStringLiteral("Ihre eigenen Objekte für \"Neu...\""));
        p->layout()->addWidget(m_objects);
        auto *tools = new QHBoxLayout;
        auto *add = button(QStringLiteral("Hinzufügen"), "bAddObject", p, tools);
        auto *edit = button(QStringLiteral("Bearbeiten"), "bEditObject", p, tools);
        auto *del = button(QStringLiteral("Entfernen"), "bDeleteObject", p, tools);
        add->setToolTip(QStringLiteral("Legt ein neues Objekt an"));
        edit->setToolTip(QStringLiteral("Ändert das markierte Objekt"));
        del->setToolTip(QStringLiteral("Löscht die markierten Objekte"));
        static_cast<QVBoxLayout *>(p->layout())->addLayout(tools);
        connect(add, &QPushButton::clicked, this, &Tfproperties::bAddObjectClick);
        connect(edit, &QPushButton::clicked, this, &Tfproperties::bEditObjectClick);
        connect(del, &QPushButton::clicked, this, &Tfproperties::bDeleteObjectClick);
        // Unlike the other two lists, object changes are written to the objects folder as soon as
        // each add, edit or delete dialog is accepted, not on OK.
        fillObjects();
    }
}

// Cancelling either prompt adds nothing. A pair such as "teh" to "the" becomes the new current
// row, while "a" to "b,c", an empty first text or a text with a line break only shows a message.
void Tfproperties::bAddReplaceClick()
{
    Dialogs &d = Dialogs::instance();
    QString from, to;
    if (!d.input(QStringLiteral("Hinzufügen"), QStringLiteral("Geben sie den zu Ersetzenden Text ein:"), from))
        return;
    if (!d.input(QStringLiteral("Hinzufügen"),
                 QStringLiteral("Geben sie den Text ein, mit dem ersetzt werden soll ein:"), to))
        return;
    // The list file splits at the last comma: a comma in the replacement
    // would move into the text to replace.
    if (from.isEmpty() || to.contains(u',') || from.contains(u'\n') || to.contains(u'\n')) {
        showInfo(QStringLiteral("Der zu ersetzende Text darf nicht leer sein und die Ersetzung "
                                "darf kein Komma enthalten!"));
        return;
    }
    auto *item = new QTreeWidgetItem(m_replaceList, {from, to});
    m_replaceList->setCurrentItem(item);
}

void Tfproperties::bDeleteReplaceClick()
{
    // Removes the pair from the tree only, and does nothing when no row is current; the list file
    // changes in bOKClick.
    delete m_replaceList->currentItem();
}

void Tfproperties::bClearReplaceClick()
{
    // Only a Yes answer empties the tree; the file keeps its entries until OK.
    if (Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Wollen sie wirklich die gesamte Liste löschen?"),
                                    DlgIcon::Question, DlgButton::Yes | DlgButton::No)
        == DlgButton::Yes)
        m_replaceList->clear();
}

// Rebuilds the tree from m_templateList, so row i shows template i. The blocker keeps clear() from
// firing currentItemChanged while rows and list disagree; templateSelected is then called
// directly.
void Tfproperties::fillTemplates()
{
    const QSignalBlocker block(m_templates);
    m_templates->clear();
    for (const TCodeTemplate &t : std::as_const(m_templateList))
        new QTreeWidgetItem(m_templates, {t.Name, t.Description});
    m_codeRow = -1;
    templateSelected();
}

void Tfproperties::templateSelected()
{
    QTreeWidgetItem *item = m_templates->currentItem();
    const int row = item ? m_templates->indexOfTopLevelItem(item) : -1;
    // setText fires textChanged, which calls storeTemplateCode. With the old row still in
    // m_codeRow, moving from row 0 to row 2 would copy row 2's code into row 0; parking m_codeRow
    // at -1 until the text is in place stops that.
    m_codeRow = -1;
    m_templateCode->setText(row >= 0 ? m_templateList[row].Code : QString());
    m_templateCode->setEnabled(row >= 0);
    m_codeRow = row;
}

void Tfproperties::storeTemplateCode()
{
    // m_codeRow of -1 or beyond the list, as during a switch or a deletion, stores nothing.
    if (m_codeRow >= 0 && m_codeRow < m_templateList.size())
        m_templateList[m_codeRow].Code = m_templateCode->text();
}

// Appends a template with empty code at the end of both the list and the tree, keeping their rows
// aligned. A set runTemplateDialog replaces exec; a false return or a rejected dialog adds
// nothing. Making the new row current runs templateSelected.
void Tfproperties::bAddTemplateClick()
{
    Tfcodetemplate dlg(this);
    if (runTemplateDialog ? !runTemplateDialog(dlg) : dlg.exec() != QDialog::Accepted)
        return;
    m_templateList.append({dlg.ename->text(), dlg.edesc->text(), QString()});
    auto *item = new QTreeWidgetItem(m_templates, {dlg.ename->text(), dlg.edesc->text()});
    m_templates->setCurrentItem(item);
}

// Changes only the name and description of the selected template; its code stays, and a cancelled
// dialog changes nothing.
void Tfproperties::bEditTemplateClick()
{
    QTreeWidgetItem *item = m_templates->currentItem();
    if (!item)
        return;
    const int row = m_templates->indexOfTopLevelItem(item);
    Tfcodetemplate dlg(this);
    dlg.ename->setText(m_templateList[row].Name);
    dlg.edesc->setText(m_templateList[row].Description);
    if (runTemplateDialog ? !runTemplateDialog(dlg) : dlg.exec() != QDialog::Accepted)
        return;
    m_templateList[row].Name = dlg.ename->text();
    m_templateList[row].Description = dlg.edesc->text();
    item->setText(0, dlg.ename->text());
    item->setText(1, dlg.edesc->text());
}

void Tfproperties::bDeleteTemplateClick()
{
    QTreeWidgetItem *item = m_templates->currentItem();
    if (!item)
        return;
    const int row = m_templates->indexOfTopLevelItem(item);
    // Detached first, so no textChanged raised while the row goes away writes into the template
    // that moves up into its index.
    m_codeRow = -1;
    m_templateList.removeAt(row);
    delete item;
    // Loads whatever row the tree made current after the deletion, or disables the editor when
    // none remains.
    templateSelected();
}

// Reads the objects folder afresh, so rows of m_objects match m_objectList index for index. A
// relative icon such as "pics/form.png" is taken from the objects folder, an absolute one stays,
// and an empty or unloadable icon becomes the style's file icon.
void Tfproperties::fillObjects()
{
    const QString folder = m_env.programFolder + QStringLiteral("../objects/");
    m_objectList = ReadUserObjects(folder);
    m_objects->clear();
    for (const TUserObject &o : std::as_const(m_objectList)) {
        QString icon = o.Icon;
        if (!icon.isEmpty() && QDir::isRelativePath(icon))
            icon = folder + icon;
        QIcon pic(icon);
        if (pic.isNull())
            pic = style()->standardIcon(QStyle::SP_FileIcon);
        m_objects->addItem(new QListWidgetItem(pic, o.Name));
    }
}

// A set runObjectDialog replaces exec. AddUserObject shows its own questions and errors, so its
// result is not checked; the list is reread either way.
void Tfproperties::bAddObjectClick()
{
    Tfaddedituserobject dlg(this);
    if (runObjectDialog ? !runObjectDialog(dlg) : dlg.exec() != QDialog::Accepted)
        return;
    TUserObject o;
    o.Name = dlg.ename->text();
    o.Description = dlg.edesc->text();
    o.Icon = dlg.eicon->text();
    AddUserObject(m_env.programFolder + QStringLiteral("../objects/"), o, dlg.mContent->toPlainText(),
                  Dialogs::instance());
    fillObjects();
}

// Fills the dialog from the files rather than the list row. UpdateUserObject writes back under the
// old file name, so a new name changes only the stored Name.
void Tfproperties::bEditObjectClick()
{
    const int row = m_objects->currentRow();
    if (row < 0 || row >= m_objectList.size())
        return;
    TUserObject loaded;
    QString text;
    if (!LoadUserObject(m_objectList[row], loaded, text, Dialogs::instance()))
        return;
    Tfaddedituserobject dlg(this);
    dlg.ename->setText(loaded.Name);
    dlg.edesc->setText(loaded.Description);
    dlg.eicon->setText(loaded.Icon);
    dlg.mContent->setPlainText(text);
    if (runObjectDialog ? !runObjectDialog(dlg) : dlg.exec() != QDialog::Accepted)
        return;
    TUserObject changed = loaded;
    changed.Name = dlg.ename->text();
    changed.Description = dlg.edesc->text();
    changed.Icon = dlg.eicon->text();
    UpdateUserObject(m_objectList[row], changed, dlg.mContent->toPlainText(), Dialogs::instance());
    fillObjects();
}

// Collects the rows of all selected items, asks once, then deletes each object by its index in
// m_objectList; DeleteUserObject reports each failure.
void Tfproperties::bDeleteObjectClick()
{
    QList<int> rows;
    for (QListWidgetItem *item : m_objects->selectedItems())
        rows.append(m_objects->row(item));
    if (rows.isEmpty())
        return;
    if (Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Wollen sie die ausgewählten Objekte wirklich löschen?"),
                                    DlgIcon::Question, DlgButton::Yes | DlgButton::No)
        != DlgButton::Yes)
        return;
    for (const int row : std::as_const(rows))
        DeleteUserObject(m_objectList[row], Dialogs::instance());
    fillObjects();
}

// Copies the controls into m_config and the global AppConfig before the file types are registered
// and the configuration written. A failed write only adds a message, so later saves still run; all
// messages are shown at the end and the dialog closes as accepted whatever failed.
void Tfproperties::bOKClick()
{
    fromControls();
    AppConfig = m_config;
    RegisterFileTypes(m_env.programFolder);
    QStringList failures;
    if (!WriteConfiguration())
        failures.append(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden."));

    const QString user = m_env.programFolder + QStringLiteral("../user/");
    if (m_env.autoCorrect) {
        QList<AutoCorrectEntry> entries;
        // Saved in the tree's row order, replacing the AutoCorrector's entries even if the file
        // write then fails.
        for (int i = 0; i < m_replaceList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = m_replaceList->topLevelItem(i);
            entries.append({item->text(0), item->text(1)});
        }
        m_env.autoCorrect->entries = entries;
        if (!m_env.autoCorrect->save(user + QStringLiteral("autocorrect.tld")))
            failures.append(QStringLiteral("Die Autokorrektur-Liste \"%1\" konnte nicht gespeichert werden.")
                                .arg(QDir::cleanPath(user + QStringLiteral("autocorrect.tld"))));
    }
    if (m_env.codeTemplates) {
        // textChanged normally stored the text already; this ensures the shown template's code is
        // in the list before saving.
        storeTemplateCode();
        const QString file = user + QStringLiteral("codetemplates.tld");
        // failures also holds any settings or autocorrect failure at this point, so one of those
        // too makes the runtime list the dialog's list instead of the reread file.
        if (!SaveCodeTemplates(file, m_templateList))
            failures.append(QStringLiteral("Die Codevorlagen \"%1\" konnten nicht gespeichert werden.")
                                .arg(QDir::cleanPath(file)));
        // The runtime list is what the file now says (or the dialog's list when
        // the file could not be written, so nothing typed is lost this run).
        QList<TCodeTemplate> reread;
        *m_env.codeTemplates = LoadCodeTemplates(file, reread) && failures.isEmpty() ? reread : m_templateList;
    }
    for (const QString &text : std::as_const(failures))
        showError(text);
    accept();
}
