#pragma once

// Real runs of the program on an X display of their own (other tests on the
// shared one would take the keyboard focus), with their own registry, which
// says it is not the first run, and their own runtime folder.

#include "testenv.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

class ProgramsOnOwnDisplay : public ::testing::Test
{
protected:
    // Skips without a display or without `tool`. `configuration` goes into the
    // registry's Configuration key as its .reg lines.
    void startDisplay(const QString &folder, const QString &tool, const QStringList &toolArgs,
                      const QByteArray &configuration = {})
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        if (QProcess::execute(tool, toolArgs) < 0)
            GTEST_SKIP() << tool.toStdString() << " is missing";
        root = TestEnv::freshFolder(folder);
        display = TestEnv::startPrivateDisplay(xserver);
        ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
        env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("TAGLOOM_REGISTRY"), root + QStringLiteral("/registry"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
        QDir().mkpath(root + QStringLiteral("/runtime"));
        writeRegistry(configuration);
    }
    void writeRegistry(const QByteArray &configuration)
    {
        QByteArray hive = "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Vantreel\\Tagloom]\r\n"
                          "\"Version\"=dword:0000057a\r\n\r\n";
        if (!configuration.isEmpty())
            hive += "[HKEY_CURRENT_USER\\Software\\Vantreel\\Tagloom\\Configuration]\r\n" + configuration
                  + "\r\n";
        TestEnv::writeFile(root + QStringLiteral("/registry/user.reg"), hive);
    }
    void TearDown() override
    {
        for (QProcess *p : std::as_const(started)) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        xserver.kill();
        xserver.waitForFinished(5000);
    }
    QProcess *launch(const QString &program, const QStringList &args, bool quiet = false)
    {
        auto *p = new QProcess;
        p->setProcessEnvironment(env);
        if (quiet) {
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(QProcess::nullDevice());
        }
        p->start(program, args);
        p->waitForStarted(10000);
        started.append(p);
        return p;
    }

    QString root;
    QProcess xserver;
    QString display;
    QProcessEnvironment env;
    QList<QProcess *> started;
};
