#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// "tagloom --check FILE...": the syntax checker without a window, for site
// builds. One line per finding ("file:line:column: Fehler: text") on `out`,
// problems with the files on `err`. Returns the exit status: 2 when a file could
// not be read (or the tag table is missing), else 1 when any "Fehler" was found,
// else 0. `htmlFolder` holds the HTML database files.
int RunCheckCommand(const QStringList &files, const QString &htmlFolder, QTextStream &out,
                    QTextStream &err);
