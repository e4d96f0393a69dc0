#pragma once

#include <QString>

// Every test process works in a temporary world of its own: HOME, the XDG
// folders and the registry folder point into it, so no test touches the real
// user's files and tests can run in parallel.
class QProcess;

namespace TestEnv {

void setUp();
// The root of this process's temporary world.
QString root();
// A new empty folder below root().
QString freshFolder(const QString &name);
QString registryFolder();

// Small file helpers for fixtures.
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Starts an X server of the test's own in `xserver`, so no other test can take
// the keyboard focus from its windows; its display name (":N"), or empty when
// Xvfb is missing or did not start.
QString startPrivateDisplay(QProcess &xserver);

} // namespace TestEnv
