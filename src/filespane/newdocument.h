#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

// One object of the gallery.
struct TUserObject {
    QString Description;
    QString Name;
    QString Icon;
    QString FileName;
};

// The user objects: every "*.tlo" directly in `folder` that has its ".obj"
// file, in name order.
QList<TUserObject> ReadUserObjects(const QString &folder);
// The objects of the open project's templates, the default template first.
QList<TUserObject> ProjectTemplateObjects(const QStringList &templates, const QString &projectFolder);
