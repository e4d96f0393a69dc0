#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "authoring/ui/markupmenus.h"
#include "common/config.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontDialog>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the next modal dialog once it is up.
void onNextModal(std::function<void(QDialog &)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    timer->start();
}

} // namespace

TEST(FontCommand, StartsPlainAndWritesTheFamilyWithoutFoundry)
{
    EXPECT_EQ(PlainFontFamily(QStringLiteral("C059 [UKWN]")), QStringLiteral("C059"));
    EXPECT_EQ(PlainFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(PlainFontFamily(QStringLiteral("[x]")), QStringLiteral("[x]"));

    AssembledWindow w;
    w.setText(QStringLiteral("eins"));
    w.setSelection(0, 4);
    QFont start;
    onNextModal([&](QDialog &d) {
        auto *fonts = d.findChild<QFontDialog *>();
        ASSERT_NE(fonts, nullptr);
        start = fonts->currentFont();
        d.accept();
    });
    w.triggerMenu(QStringLiteral("Format/Schrift/Font/Font auswählen..."));
    EXPECT_FALSE(start.bold());
    EXPECT_FALSE(start.italic());
    EXPECT_GE(start.pointSize(), 9);
    EXPECT_LE(start.pointSize(), 12);
    const QString text = w.text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<font face=\"") + PlainFontFamily(start.family()) + u'"'))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u'[')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("eins</font>"))) << text.toStdString();
}

// Qt's own dialogs speak German: the program loads Qt's translations.
TEST(Translations, QtsOwnDialogsSpeakGerman)
{
    AssembledWindow w;
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
    EXPECT_EQ(QCoreApplication::translate("QFontDialog", "Font st&yle"), QStringLiteral("Schrifts&til"));
}
