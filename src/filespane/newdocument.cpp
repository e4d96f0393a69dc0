/*
 * Supplies the text of new documents: the doctype choices, the HTML skeleton with its head values
 * escaped, and the PHP and XML starter texts. It also gives the paths of user-object icons and
 * project templates. No function keeps state; BuildSkeleton fills the caller's list.
 */
#include "filespane/newdocument.h"

#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

QStringList DocumentTypeList()
{
    return {
        QStringLiteral("!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\""),
        QStringLiteral("!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\""),
        QStringLiteral("!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\""),
        QStringLiteral("?xml version=\"1.0\" standalone=\"yes\"?"),
        QStringLiteral("!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                       "\"http://www.w3.org/TR/html4/loose.dtd\""),
        QStringLiteral("!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\""),
        QStringLiteral("!DOCTYPE html"),
    };
}

// One pass over the text, so the "&" of an entity that was just produced is never escaped again.
// For example, A & "B" becomes A &amp; &quot;B&quot;.
QString EscapeHeadText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The list is cleared first. Then come the doctype, html, head, title, author, description,
// keywords, generator, and an empty line inside body. For example, an empty version and title with
// xhtml set make "<html>" the first line, and the meta lines end in " />".
void BuildSkeleton(QStringList &lines, const QString &title, const QString &author, bool xhtml,
                   const QString &keywords, const QString &version, const QString &description)
{
    const QString end = xhtml ? QStringLiteral("\" />") : QStringLiteral("\">");
    auto meta = [&](const char *name, const QString &value) -> QString {
        return u"  <meta name=\"" % QLatin1String(name) % u"\" content=\"" % EscapeHeadText(value) % end;
    };
    lines.clear();
    if (!version.isEmpty())
        lines << u'<' % version % u'>';
    lines << QStringLiteral("<html>") << QStringLiteral(" <head>");
    if (!title.isEmpty())
        lines << u"  <title>" % EscapeHeadText(title) % u"</title>";
    if (!author.isEmpty())
        lines << meta("author", author);
    if (!description.isEmpty())
        lines << meta("description", description);
    if (!keywords.isEmpty())
        lines << meta("keywords", keywords);
    lines << meta("generator", QStringLiteral("Tagloom"));
    lines << QStringLiteral(" </head>") << QStringLiteral(" <body>") << QString()
          << QStringLiteral(" </body>") << QStringLiteral("</html>");
}

QString PhpObjectText()
{
    return QStringLiteral("<?php\n\n?>");
}

QString XmlSkeletonText()
{
    // The document type names the root element, so the page is well-formed.
    return QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\n\n<!DOCTYPE global [\n\n]>\n\n"
                          "<global>\n\n</global>");
}

// An empty icon stays empty and an absolute path is kept; a relative one is joined to the objects
// folder.
QString UserObjectIconPath(const QString &objectsFolder, const QString &icon)
{
    const QString path = normalizeSeparators(icon);
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(objectsFolder).filePath(path);
}

// Name is the normalised stored path without its extension, so "tpl/start.html" gives "tpl/start".
// FileName is resolved from the stored text against the project folder. The input order is kept.
QList<TUserObject> ProjectTemplateObjects(const QStringList &templates, const QString &projectFolder)
{
    QList<TUserObject> objects;
    for (const QString &stored : templates) {
        TUserObject o;
        const QString path = normalizeSeparators(stored);
        const QString ext = ExtractFileExt(path);
        o.Name = path.left(path.size() - ext.size());
        o.FileName = MakeAbsolutePath(stored, projectFolder);
        objects.append(o);
    }
    return objects;
}
