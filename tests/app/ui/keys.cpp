#include "assembledwindow.h"

#include "app/ui/tfmain.h"

#include <QAction>
#include <QApplication>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

TEST(AssembledWindowFixture, TypesKeysAndMenusIntoTheFocusedEditor)
{
    AssembledWindow w;
    ASSERT_NE(w.editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w.editor());
    w.type(QStringLiteral("abc"));
    EXPECT_EQ(w.text(), QStringLiteral("abc"));
    w.setSelection(0, 3);
    w.pressKey(Qt::CTRL | Qt::Key_B);
    EXPECT_EQ(w.text(), QStringLiteral("<b>abc</b>"));
    w.setSelection(3, 6);
    w.triggerMenu(QStringLiteral("Format/Schrift/Font/Kursiv"));
    EXPECT_EQ(w.text(), QStringLiteral("<b><i>abc</i></b>"));
}
