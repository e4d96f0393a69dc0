#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "preferences/userobjects.h"

// The document type declarations offered by "Neues Dokument" (the text between
// "<" and ">"); the first is the default.
QStringList DocumentTypeList();

// Fills `lines` with the HTML skeleton of a new document. Every value is
// escaped for the head; empty values leave their line out.
void BuildSkeleton(QStringList &lines, const QString &title, const QString &author, bool xhtml,
                   const QString &keywords, const QString &version, const QString &description);
// "&", "<", ">" and '"' as entities, for text inside an element or an attribute.
QString EscapeHeadText(const QString &text);

// The texts of the standard objects "PHP" and "XML Gerüst", lines joined by LF.
QString PhpObjectText();
QString XmlSkeletonText();

// The user objects themselves are read by the preferences' reader.
// An object's icon file: relative to the objects folder, or absolute.
QString UserObjectIconPath(const QString &objectsFolder, const QString &icon);
// The objects of the open project's templates, the default template first.
QList<TUserObject> ProjectTemplateObjects(const QStringList &templates, const QString &projectFolder);
