#pragma once

#include <QList>
#include <QString>

class Dialogs;

// The user's own objects of the new-document gallery: per object a text file
// "<base>.tlo" and a description file "<base>.obj" (INI, section "Object",
// values in single quotes) in the objects folder.
struct TUserObject {
    QString Description;
    QString Name;
    QString Icon;
    QString FileName; // the full path of the ".tlo" file
};

// Every "*.tlo" directly in `folder` that has its ".obj" file, in name order.
QList<TUserObject> ReadUserObjects(const QString &folder);

// The base file name for an object name: no path separators, no leading dots,
// no characters a file name cannot hold; empty when nothing usable is left.
QString UserObjectFileBase(const QString &name);

// A value in single quotes with each inner single quote doubled, and back.
QString quoteObjectValue(const QString &value);
QString unquoteObjectValue(const QString &value);

// Writes a new object. Asks before replacing an existing one (false when the
// user declines) and reports a failure with the Part's message. True on success.
bool AddUserObject(const QString &folder, const TUserObject &object, const QString &text,
                   Dialogs &dialogs);
// Rewrites an existing object in place: its text and the three keys (a new
// name changes the "Name" key only).
bool UpdateUserObject(const TUserObject &existing, const TUserObject &changed, const QString &text,
                      Dialogs &dialogs);
// Reads an object's description and text; reports a failure, false then.
bool LoadUserObject(const TUserObject &object, TUserObject &loaded, QString &text, Dialogs &dialogs);
// Deletes both files; reports a failure for this object.
bool DeleteUserObject(const TUserObject &object, Dialogs &dialogs);
