#pragma once

#include <QString>

// Every test process works in a temporary world of its own: HOME, the XDG
// folders and the registry folder point into it, so no test touches the real
// user's files and tests can run in parallel.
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

} // namespace TestEnv
