#pragma once

// Shared set-up of the document tests: a document list over in-memory editors,
// the scripted dialogs, default settings and a fresh folder per test.

#include "common/config.h"
#include "documents/documenthooks.h"
#include "documents/documentlist.h"
#include "documents/recentfiles.h"
#include "documents/savefiles.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class DocFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetAppConfiguration();
        DocumentEnv = DocumentHooks();
        RecentFileList().clear();
        dir = TestEnv::freshFolder(QStringLiteral("docs"));
        ConnectDocumentList(docs);
        docs.NewUntitledSheet();
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir + u'/' + name;
        TestEnv::writeFile(path, bytes);
        return path;
    }
    static QByteArray bytesOf(const QString &path) { return TestEnv::readFile(path); }
    TTLEditorSheet &active() { return *docs.ActiveSheet(); }
    // Conversions off: what is read is what is written.
    static void plainText()
    {
        AppConfig.HideSpecialChars = false;
        AppConfig.SaveReplaceSpecialChars = false;
    }
    static void setMode(const QString &path, QFile::Permissions perms) { QFile::setPermissions(path, perms); }

    ScriptedDialogs dialogs;
    DocumentList docs{[] { return std::make_unique<MemoryBuffer>(); }};
    QString dir;
};
