/*
 * Checks three dialogs and a menu of the documents UI. The reload prompt for a vanished file
 * offers three choices and cannot be escaped. The open-URL dialog grows and shrinks with its
 * advanced part and refuses an empty address with a message. The recent-files menu lists its
 * entries newest first, followed by a separator and an entry that clears the list.
 */
#include "common/config.h"
#include "documents/documentlist.h"
#include "documents/recentfiles.h"
#include "documents/ui/recentfilesmenu.h"
#include "documents/ui/tfopenurl.h"
#include "documents/ui/tfreload.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

TEST(Tfreload, TextsChoicesAndNoWayOutButOk)
{
    Tfreload dialog(QStringLiteral("/w/a.html"));
    EXPECT_EQ(dialog.windowTitle(), u"Datei existiert nicht mehr");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("lbtext"))->text(),
              u"Die im Editor geöffnete Datei \"/w/a.html\" existiert nicht mehr.");
    EXPECT_EQ(dialog.rbNew->text(), u"Die Datei neu erstellen");
    EXPECT_EQ(dialog.rbClose->text(), u"Die Datei schließen und Änderungen verlieren");
    EXPECT_EQ(dialog.rbRename->text(), u"Der Datei einen neuen Dateinamen zuweisen");
    using Choice = DocumentHooks::MissingFileChoice;
    // Recreate is selected before any radio button is touched.
    EXPECT_EQ(dialog.choice(), Choice::Recreate);
    dialog.rbRename->setChecked(true);
    EXPECT_EQ(dialog.choice(), Choice::Rename);
    dialog.show();
    // Escape calls reject, yet the dialog stays open; there is no close button either.
    static_cast<QDialog &>(dialog).reject(); // Escape
    EXPECT_TRUE(dialog.isVisible());
}

TEST(Tfopenurl, AdvancedPartAndEmptyAddress)
{
    ScriptedDialogs dialogs;
    DocumentList docs([] { return std::make_unique<MemoryBuffer>(); });
    Tfopenurl dialog(docs);
    EXPECT_EQ(dialog.windowTitle(), u"Webseite öffnen");
    EXPECT_EQ(dialog.cbaddress->currentText(), u"http://");
    EXPECT_EQ(dialog.height(), 78);
    EXPECT_EQ(dialog.epassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.cbUseAuth->isChecked());
    dialog.toggleAdvanced();
    EXPECT_EQ(dialog.height(), 201);
    EXPECT_EQ(dialog.badvanced->text(), u"Einfach <<");
    dialog.toggleAdvanced();
    EXPECT_EQ(dialog.height(), 78);
    EXPECT_EQ(dialog.badvanced->text(), u"Erweitert  >>");

    dialog.show();
    dialog.cbaddress->setEditText(QString());
    // With an empty address, OK shows the message and keeps the dialog open.
    dialog.bokClick();
    EXPECT_EQ(dialogs.lastText(), u"Bitte geben sie ein URL an!");
    EXPECT_TRUE(dialog.isVisible());
}

TEST(RecentFilesMenu, EntriesSeparatorAndClear)
{
    ResetAppConfiguration();
    DocumentList docs([] { return std::make_unique<MemoryBuffer>(); });
    // The recent list is shared application state, so it is emptied before the two entries are
    // added.
    RecentFileList().clear();
    RecentFileList().add(QStringLiteral("/w/b.html"));
    RecentFileList().add(QStringLiteral("/w/a & b.html"));
    QMenu menu;
    FillRecentFilesMenu(&menu, docs);
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    // The newest entry comes first, and its "&" is doubled so the menu shows it literally instead
    // of as a shortcut marker.
    EXPECT_EQ(actions[0]->text(), u"/w/a && b.html");
    EXPECT_EQ(actions[1]->text(), u"/w/b.html");
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), u"History löschen");
    actions[3]->trigger();
    EXPECT_TRUE(RecentFileList().isEmpty());
}

} // namespace
