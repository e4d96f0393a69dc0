#pragma once

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A plugin root (tagloom/, weaverslave/, eps/) holding copies of the test
// plugins the test names, so each test sees only its own.
inline QString PluginRoot(const QStringList &own, const QStringList &weaverslave, const QStringList &eps)
{
    const QString root = TestEnv::freshFolder(QStringLiteral("plugins"));
    const std::pair<const char *, QStringList> kinds[] = {
        {"tagloom", own}, {"weaverslave", weaverslave}, {"eps", eps}};
    for (const auto &[folder, names] : kinds) {
        const QString dir = root + u'/' + QLatin1String(folder);
        QDir().mkpath(dir);
        for (const QString &name : names) {
            const QString from = QStringLiteral(TEST_PLUGINS "/") + name + QStringLiteral(".so");
            EXPECT_TRUE(QFile::copy(from, dir + u'/' + name + QStringLiteral(".so"))) << from.toStdString();
        }
    }
    return root;
}
