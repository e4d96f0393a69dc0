#include "app/settings.h"
#include "documents/editorsheet.h"
#include "documents/search.h"
#include "platform/registrystore.h"

#include "scripteddialogs.h"
#include "testenv.h"

#include <gtest/gtest.h>

// The last searches survive a restart: written at the end, read at the start.
TEST(SearchHistory, RestartKeepsTenEntriesAndSearchesTheWholeDocumentFirst)
{
    RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
    ScriptedDialogs dialogs;
    SearchOptions = TTLSearchOptions{};
    TTLEditorSheet sheet(std::make_unique<MemoryBuffer>());

    for (int i = 1; i <= 12; ++i) {
        ShowSearchDialog(sheet, true, [i](SearchDialogFields &f) {
            f.searchText = QStringLiteral("w%1").arg(i);
            f.replaceText = QStringLiteral("r%1").arg(i);
            f.fromCaret = true;
            return true;
        });
    }
    // The same text again moves to the top instead of being added twice.
    ShowSearchDialog(sheet, false, [](SearchDialogFields &f) {
        f.searchText = QStringLiteral("w5");
        return true;
    });
    ASSERT_TRUE(WriteSearchOptions());

    SearchOptions = TTLSearchOptions{};
    ReadSearchOptions();

    SearchDialogFields f = InitialSearchFields(sheet.editor(), true);
    EXPECT_EQ(f.searchHistory,
              (QStringList{"w5", "w12", "w11", "w10", "w9", "w8", "w7", "w6", "w4", "w3"}));
    EXPECT_EQ(f.replaceHistory.size(), 10);
    EXPECT_EQ(f.replaceHistory.first(), QStringLiteral("r12"));
    EXPECT_EQ(f.replaceHistory.last(), QStringLiteral("r3"));
    EXPECT_EQ(SearchOptions.SearchText, QStringLiteral("w5"));
    EXPECT_TRUE(SearchOptions.FromCaret);

    // Continuing from the caret is not stored: the first "Weitersuchen" starts at
    // the top although the caret stands behind every hit.
    EXPECT_FALSE(SearchOptions.ContinueFromCaret);
    SearchOptions.SearchText = QStringLiteral("w12");
    sheet.editor().setText(QStringLiteral("w12 w1 w12 w5"));
    sheet.editor().setCaret(sheet.editor().length());
    EXPECT_TRUE(SearchAgain(sheet));
    EXPECT_EQ(sheet.editor().selectionStart(), 0);
    EXPECT_TRUE(SearchAgain(sheet));
    EXPECT_EQ(sheet.editor().selectionStart(), 7);
}
