#include "app/shellintegration.h"
#include "common/config.h"
#include "platform/registrystore.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const QString kFolder = QStringLiteral("/opt/tagloom/bin/");
const QString kExe = QStringLiteral("/opt/tagloom/bin/tagloom");

class ShellIntegration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
        dataHome = TestEnv::freshFolder(QStringLiteral("data"));
        // The desktop and MIME files then land under this test's own data folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        // Restores the type flags, since tests turn some of them off.
        ResetAppConfiguration();
    }
    RegistryStore &reg() { return RegistryStore::instance(); }
    QString def(const QString &key) { return reg().readString(Hive::ClassesRoot, key, {}).value_or(QStringLiteral("<none>")); }
    QByteArray classes() { return TestEnv::readFile(reg().hiveFile(Hive::ClassesRoot)); }

    QString dataHome;
};

TEST_F(ShellIntegration, RegistersEveryChosenTypeAndTheProjectType)
{
    // On an empty registry, each extension gets its own class, with a description, an "edit with"
    // verb and a command that quotes the program path and `%1`.
    RegisterFileTypes(kFolder);
    EXPECT_EQ(def(QStringLiteral(".htm")), QStringLiteral("htmlfile"));
    EXPECT_EQ(def(QStringLiteral("htmlfile")), QStringLiteral("HTML Dokument"));
    EXPECT_EQ(def(QStringLiteral("htmlfile\\shell\\edit with tagloom")), QStringLiteral("Mit Tagloom bearbeiten"));
    EXPECT_EQ(def(QStringLiteral("htmlfile\\shell\\edit with tagloom\\command")),
              QStringLiteral("\"/opt/tagloom/bin/tagloom\" \"%1\""));
    EXPECT_EQ(def(QStringLiteral(".vs")), QStringLiteral("vbscript"));
    EXPECT_EQ(def(QStringLiteral(".inc")), QStringLiteral("includefile"));
    EXPECT_EQ(def(QStringLiteral("tagloomproject")), QStringLiteral("Tagloom Projekt"));
    // The key exists, with an empty default value.
    EXPECT_EQ(def(QStringLiteral("tagloomproject\\shell\\open")), QString());
    EXPECT_EQ(def(QStringLiteral("tagloomproject\\shell\\open\\command")),
              QStringLiteral("\"/opt/tagloom/bin/tagloom\" \"%1\""));
    EXPECT_EQ(def(QStringLiteral("tagloomproject\\DefaultIcon")),
              QStringLiteral("\"/opt/tagloom/bin/tlicon.ico\""));

    // Registering again changes nothing.
    const QByteArray once = classes();
    RegisterFileTypes(kFolder);
    EXPECT_EQ(classes(), once);
}

TEST_F(ShellIntegration, ReusesAForeignClassAndEmptiesAQuotedEmptyIcon)
{
    // `.htm` already points to another class. Registration keeps that mapping and its description,
    // and adds only the verb there.
    reg().writeString(Hive::ClassesRoot, QStringLiteral(".htm"), {}, QStringLiteral("browserhtml"));
    reg().writeString(Hive::ClassesRoot, QStringLiteral("browserhtml"), {}, QStringLiteral("Browser-Seite"));
    // An icon value of two quote marks becomes an empty value.
    reg().writeString(Hive::ClassesRoot, QStringLiteral("browserhtml\\DefaultIcon"), {}, QStringLiteral("\"\""));
    RegisterFileTypes(kFolder);
    EXPECT_EQ(def(QStringLiteral(".htm")), QStringLiteral("browserhtml"));
    EXPECT_EQ(def(QStringLiteral("browserhtml")), QStringLiteral("Browser-Seite"));
    EXPECT_EQ(def(QStringLiteral("browserhtml\\DefaultIcon")), QString());
    EXPECT_EQ(def(QStringLiteral("browserhtml\\shell\\edit with tagloom")), QStringLiteral("Mit Tagloom bearbeiten"));
}

TEST_F(ShellIntegration, TurningATypeOffRemovesOnlyTheVerb)
{
    // A foreign open verb is seeded first. Turning `ShellCSS` off removes only the "edit with"
    // key; the mapping, the description, the foreign verb and the other types stay.
    reg().writeString(Hive::ClassesRoot, QStringLiteral("cssfile\\shell\\open\\command"), {}, QStringLiteral("viewer"));
    RegisterFileTypes(kFolder);
    AppConfig.ShellCSS = false;
    RegisterFileTypes(kFolder);
    EXPECT_EQ(def(QStringLiteral(".css")), QStringLiteral("cssfile"));
    EXPECT_EQ(def(QStringLiteral("cssfile")), QStringLiteral("CSS Stylesheet"));
    EXPECT_FALSE(reg().keyExists(Hive::ClassesRoot, QStringLiteral("cssfile\\shell\\edit with tagloom")));
    EXPECT_EQ(def(QStringLiteral("cssfile\\shell\\open\\command")), QStringLiteral("viewer"));
    EXPECT_TRUE(reg().keyExists(Hive::ClassesRoot, QStringLiteral("htmlfile\\shell\\edit with tagloom")));
}

TEST_F(ShellIntegration, ViewSourceEntry)
{
    // The return value tells whether anything changed: false when removing an entry that is
    // absent, true when writing or removing one.
    EXPECT_FALSE(RegisterViewSourceEditor(false, kExe)); // nothing to remove
    EXPECT_TRUE(RegisterViewSourceEditor(true, kExe));
    EXPECT_EQ(ViewSourceEditor().value_or(QString()), kExe);
    EXPECT_TRUE(RegisterViewSourceEditor(false, kExe));
    EXPECT_FALSE(ViewSourceEditor().has_value());
    // The key itself remains; only the editor value is gone.
    EXPECT_TRUE(reg().keyExists(Hive::LocalMachine,
                                QStringLiteral("Software\\Microsoft\\Internet Explorer\\View Source Editor")));
}

TEST_F(ShellIntegration, DesktopEntryFollowsTheChosenTypesAndValidates)
{
    // The spaces, quotes, `$`, backslash and `%` test the Exec escaping. A quote, `$` or backslash
    // first gets a backslash, and then every backslash is doubled, so `"` becomes `\\"` and `\`
    // becomes `\\\\`. A `%` becomes `%%`.
    const QString folder = QStringLiteral("/opt/my \"tag\" $loom\\%/bin/");
    RegisterFileTypes(folder);
    const QString entry = QString::fromUtf8(TestEnv::readFile(dataHome + QStringLiteral("/applications/tagloom.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=text/html;")));
    EXPECT_TRUE(entry.contains(QStringLiteral("text/css;")));
    EXPECT_TRUE(entry.contains(QStringLiteral("application/x-tagloom-project;")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/my \\\\\"tag\\\\\" \\\\$loom\\\\\\\\%%/bin/tagloom\" %F")))
        << qPrintable(entry);
    const QByteArray mime = TestEnv::readFile(dataHome + QStringLiteral("/mime/packages/tagloom.xml"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.tlp\"/>"));
    EXPECT_TRUE(mime.contains("application/x-tagloom-project"));

    // Without the validator the test is skipped, after the checks above have already run.
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess p;
    p.start(validate, {dataHome + QStringLiteral("/applications/tagloom.desktop")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().constData();

    // Unticking a type takes it out of the entry.
    AppConfig.ShellCSS = false;
    AppConfig.ShellInclude = false;
    RegisterFileTypes(folder);
    const QString after = QString::fromUtf8(TestEnv::readFile(dataHome + QStringLiteral("/applications/tagloom.desktop")));
    EXPECT_FALSE(after.contains(QStringLiteral("text/css")));
    EXPECT_FALSE(TestEnv::readFile(dataHome + QStringLiteral("/mime/packages/tagloom.xml")).contains("*.inc"));
}

} // namespace
