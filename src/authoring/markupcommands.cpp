/*
 * Turns one row of the command table into an edit of the active editor. RunMarkupCommand first
 * checks MarkupCommandAvailable. It then either hands the row's template to InsertMarkup, using
 * the XHTML pair in XHTML mode when the row has one, or, for a special row, builds the text
 * itself. That text comes from the selection, a MarkupEnvironment hook, a file dialog, the
 * registry or project data. Text of outside origin goes through InsertMarkupLiteral so a "|" in it
 * stays text, while templates written here with a "|" go through InsertMarkup so it becomes the
 * caret. No state is kept between calls.
 */
#include "authoring/markupcommands.h"

#include "authoring/assistants.h"
#include "authoring/insertmarkup.h"
#include "common/config.h"
#include "common/dialogs.h"
#include "common/inifile.h"
#include "common/paths.h"
#include "platform/registrystore.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The table stores strings as nullable char16_t pointers; nullptr, as in a row without an XHTML
// pair, becomes an empty QString instead of being read.
QString str(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Text of outside origin (a path, an address, project data) inserted with the
// caret behind it or where the template has no marker.
void insertLiteral(EditorBuffer &editor, const QString &before, const QString &after,
                   bool replace, MarkupMarker marker = {})
{
    // The selection indent is always 0 here, and every "|" in before and after is inserted as
    // text.
    InsertMarkupLiteral(editor, before, after, replace, marker);
}

bool hasXhtmlForm(const MarkupCommand &command)
{
    // Only xhtmlBefore decides; xhtmlAfter is then used as it stands, also when it is empty, as in
    // the self-closing rows.
    return command.xhtmlBefore != nullptr;
}

void insertTemplate(const MarkupCommand &command, EditorBuffer &editor, bool xhtml)
{
    // Example: format.paragraph inserts only "<p>" in HTML mode but wraps the selection in "<p>"
    // and "</p>" in XHTML mode; a row without the pair uses before and after in both modes.
    const bool useXhtml = xhtml && hasXhtmlForm(command);
    InsertMarkup(editor, str(useXhtml ? command.xhtmlBefore : command.before),
                 str(useXhtml ? command.xhtmlAfter : command.after), command.replace,
                 command.selectionIndent);
}

// The "\n" pairs of the stored contact address are line breaks.
QString contactText(const QString &contact)
{
    QString out = contact;
    // Each two-character backslash-n becomes a CR, which InsertMarkupLiteral treats as a line
    // break, writes as CR LF and indents like the caret line.
    out.replace(QStringLiteral("\\n"), QStringLiteral("\r"));
    return out;
}

void insertLinkToFile(EditorBuffer &editor, const MarkupEnvironment &env)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Datei auswählen");
    request.filter = str(kLinkFileFilter);
    request.folder = MarkupDialogFolder(env);
    const QStringList files = Dialogs::instance().fileDialog(request);
    // An empty list means the dialog was cancelled; only the first chosen file is linked.
    if (files.isEmpty())
        return;
    // With no selection the caret lands between the tags; with one, the selection stays as link
    // text and the caret goes behind "</a>".
    insertLiteral(editor, u"<a href=\"" % RelativeLinkPath(env.fileName, files.first()) % u"\">",
                  QStringLiteral("</a>"), false);
}

void insertMailLink(EditorBuffer &editor)
{
    const QString selection = editor.selectedText();
    if (selection.contains(u'@') && !selection.contains(u' '))
        insertLiteral(editor, u"<a href=\"mailto:" % selection % u"\">", QStringLiteral("</a>"),
                      false);
    else
        InsertMarkup(editor, QStringLiteral("<a href=\"mailto:|@\">"), QStringLiteral("</a>"),
                     false);
}

void insertHyperlink(EditorBuffer &editor)
{
    const QString selection = editor.selectedText();
    // A non-empty selection without blanks becomes the href and stays as link text; a selection
    // with blanks stays link text only, and the caret goes into the empty href.
    if (!selection.isEmpty() && !selection.contains(u' '))
        insertLiteral(editor, u"<a href=\"" % selection % u"\">", QStringLiteral("</a>"), false);
    else
        InsertMarkup(editor, QStringLiteral("<a href=\"|\">"), QStringLiteral("</a>"), false);
}

void insertMetaLanguage(EditorBuffer &editor, bool xhtml)
{
    const QString close = xhtml ? QStringLiteral("\" />") : QStringLiteral("\">");
    const int length = editor.selectionEnd() - editor.selectionStart();
    // A selection of 1 or 2 positions is wrapped, so it becomes the content value, e.g. "en" gives
    // content="en" with the caret behind the tag; any other length, none included, is replaced by
    // content "de".
    if (length == 1 || length == 2)
        InsertMarkup(editor, QStringLiteral("<meta name=\"language\" content=\""), close, false);
    else
        InsertMarkup(editor, u"<meta name=\"language\" content=\"de" % close, QString(), true);
}

void insertImageMapGraphic(EditorBuffer &editor, bool xhtml)
{
    const QString end = xhtml ? QStringLiteral(" />") : QStringLiteral(">");
    // With a selection, the selected text becomes the src value and the caret goes after "#" in
    // usemap; without one the caret waits in src.
    if (editor.hasSelection())
        InsertMarkup(editor, QStringLiteral("<img src=\""), u"\" usemap=\"#|\"" % end, false);
    else
        InsertMarkup(editor, QStringLiteral("<img src=\"|"), u"\" usemap=\"#\"" % end, false);
}

void insertAnchorLink(EditorBuffer &editor, QString anchor)
{
    // A "#" anywhere keeps the text as it stands, so "page.html#top" is not prefixed, while "top"
    // becomes "#top".
    if (!anchor.contains(u'#'))
        anchor.prepend(u'#');
    // An empty answer ends as "#" alone and falls back to the template with the caret in href;
    // otherwise double quotes become &quot; so the value stays inside the quoted href.
    if (anchor == u"#")
        InsertMarkup(editor, QStringLiteral("<a href=\"|\">"), QStringLiteral("</a>"), false);
    else
        insertLiteral(editor, u"<a href=\"" % anchor.replace(u'"', QStringLiteral("&quot;")) % u"\">",
                      QStringLiteral("</a>"), false);
}

// The designer's tag goes in as it stands, the caret behind it.
void replaceSelectionPlain(EditorBuffer &editor, const QString &text)
{
    if (editor.isReadOnly())
        return;
    editor.beginUndoAction();
    // Unlike InsertMarkupLiteral, no caret-line indent goes before later lines, no virtual-space
    // blanks are filled and no marker is handled; only line ends are converted.
    editor.replace(editor.selectionStart(), editor.selectionEnd(),
                   convertLineEnds(text, editor.lineEnd()));
    editor.endUndoAction();
}

} // namespace

QString FontAttributes(const FontChoice &font)
{
    QString out;
    // Example: name "Arial", 12 points gives ` face="Arial" size="12" color="…"`; size and color
    // are always written.
    if (!font.name.isEmpty())
        out += u" face=\"" % font.name % u'"';
    out += u" size=\"" % QString::number(font.pointSize) % u'"';
    out += u" color=\"" % ColorToHtml(font.color) % u'"';
    return out;
}

QString RelativeLinkPath(const QString &documentFileName, const QString &target)
{
    // An untitled document has no folder: MakeRelativePath leaves the target absolute.
    return normalizeSeparators(MakeRelativePath(documentFileName, target));
}

QString MarkupDialogFolder(const MarkupEnvironment &env)
{
    // The project folder wins even when the document lies elsewhere; an untitled document outside
    // a project gives an empty string.
    if (!env.projectFolder.isEmpty())
        return env.projectFolder;
    if (env.hasDiskFile)
        return ExtractFilePath(env.fileName);
    return {};
}

void InsertFavoriteLink(EditorBuffer &editor)
{
    // The folder comes from the current user's Explorer Shell Folders key; a missing, empty or
    // non-directory value stops the command with an error before any dialog opens.
    const std::optional<QString> folder = RegistryStore::instance().readString(
        Hive::CurrentUser,
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Favorites"));
    if (!folder || folder->isEmpty() || !QFileInfo(normalizeSeparators(*folder)).isDir()) {
        Dialogs::instance().message(QStringLiteral("Fehler"),
                                    QStringLiteral("Der Favoritenordner konnte nicht ermittelt werden"),
                                    DlgIcon::Error, DlgButton::Ok);
        return;
    }

    FileDialogRequest request;
    request.title = QStringLiteral("Einen Favoriten auswählen");
    // Caption and pattern are separated by "|", as in kLinkFileFilter.
    request.filter = QStringLiteral("Url's|*.url");
    request.folder = normalizeSeparators(*folder);
    const QStringList files = Dialogs::instance().fileDialog(request);
    if (files.isEmpty())
        return;

    // The .url file is read as an INI file; a file without URL in InternetShortcut shows an error
    // and inserts nothing.
    IniFile shortcut(files.first());
    shortcut.load();
    const QString url = shortcut.readString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"));
    if (url.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("Tagloom"), QStringLiteral("Ungültige Url-Datei!"),
                                    DlgIcon::Error, DlgButton::Ok);
        return;
    }

    QString before = u"<a href=\"" % url % u"\">";
    // Without a selection the shortcut's name without its last extension becomes link text, e.g.
    // "My Site.url" gives "My Site".
    if (!editor.hasSelection())
        before += QFileInfo(files.first()).completeBaseName();
    // Offset 4 is the end of "</a>", so the caret always lands behind the closing tag, where the
    // table row puts its "|".
    insertLiteral(editor, before, QStringLiteral("</a>"), false, {MarkupMarker::After, 4});
}

bool MarkupCommandAvailable(const MarkupCommand &command, const MarkupEnvironment &env)
{
    switch (command.special) {
    // Only rows that open another part's window need a hook; BaseFontDialog shares the font hook
    // with FontDialog.
    case MarkupSpecial::FontDialog:
    case MarkupSpecial::BaseFontDialog: return bool(env.chooseFont);
    case MarkupSpecial::AnchorLink: return bool(env.anchorDialog);
    case MarkupSpecial::NewTag: return bool(env.newTagDialog);
    case MarkupSpecial::RuleDesigner: return bool(env.ruleDesigner);
    case MarkupSpecial::ImageDesigner: return bool(env.imageDesigner);
    case MarkupSpecial::ColorPicker: return bool(env.pickColor);
    case MarkupSpecial::ListDesigner: return bool(env.listDesigner);
    default: return true;
    }
}

void RunMarkupCommand(const MarkupCommand &command, EditorBuffer &editor,
                      const MarkupEnvironment &env)
{
    // Checked again because calling an empty std::function throws std::bad_function_call; a row
    // without its hook does nothing.
    if (!MarkupCommandAvailable(command, env))
        return;
    const bool xhtml = env.xhtml;

    switch (command.special) {
    case MarkupSpecial::None:
    // Heading rows run like plain rows: their template already names the tag, and tag is not read
    // here.
    case MarkupSpecial::Heading:
        insertTemplate(command, editor, xhtml);
        return;
    case MarkupSpecial::LineBreak: {
        // The row's templates are not used. With LineBreakAfterBR set, "<br>\r|" has its marker
        // behind the final break, so the caret starts a new line indented like the caret line; a
        // selection stays before the tag.
        const QString tag = xhtml ? QStringLiteral("<br />") : QStringLiteral("<br>");
        InsertMarkup(editor, QString(),
                     tag % (AppConfig.LineBreakAfterBR ? QStringLiteral("\r|") : QStringLiteral("|")),
                     false);
        return;
    }
    case MarkupSpecial::FontDialog:
    case MarkupSpecial::BaseFontDialog: {
        // A cancelled font dialog inserts nothing.
        const std::optional<FontChoice> font = env.chooseFont();
        if (!font)
            return;
        // font wraps the selection; basefont has no closing tag and replaces the selection.
        if (command.special == MarkupSpecial::FontDialog)
            insertLiteral(editor, u"<font" % FontAttributes(*font) % u'>', QStringLiteral("</font>"),
                          false);
        else
            insertLiteral(editor,
                          u"<basefont" % FontAttributes(*font)
                              % (xhtml ? QStringLiteral(" />") : QStringLiteral(">")),
                          QString(), true);
        return;
    }
    case MarkupSpecial::LinkToFile: insertLinkToFile(editor, env); return;
    case MarkupSpecial::MailLink: insertMailLink(editor); return;
    case MarkupSpecial::FavoriteLink: InsertFavoriteLink(editor); return;
    case MarkupSpecial::Hyperlink: insertHyperlink(editor); return;
    case MarkupSpecial::MetaLanguage: insertMetaLanguage(editor, xhtml); return;
    case MarkupSpecial::ImageMapGraphic: insertImageMapGraphic(editor, xhtml); return;
    case MarkupSpecial::ProjectInternet:
        // Without an open project the value is empty, giving an empty href.
        insertLiteral(editor, u"<a href=\"" % env.project.Internet % u"\">", QStringLiteral("</a>"),
                      false);
        return;
    case MarkupSpecial::ProjectEmail:
        insertLiteral(editor, u"<a href=\"mailto:" % env.project.Email % u"\">",
                      QStringLiteral("</a>"), false);
        return;
    case MarkupSpecial::ProjectCopyright:
        insertLiteral(editor, env.project.Copyright, QString(), true);
        return;
    case MarkupSpecial::ProjectContact:
        insertLiteral(editor, contactText(env.project.Contact), QString(), true);
        return;
    case MarkupSpecial::AnchorLink:
        if (const std::optional<QString> anchor = env.anchorDialog())
            insertAnchorLink(editor, *anchor);
        return;
    case MarkupSpecial::NewTag:
        // An empty name inserts nothing; the closing part comes from NewTagClosing only when
        // closeTag is set.
        if (const std::optional<NewTagChoice> tag = env.newTagDialog(); tag && !tag->name.isEmpty())
            insertLiteral(editor, u'<' % tag->name % u'>',
                          tag->closeTag ? NewTagClosing(tag->name) : QString(), false);
        return;
    case MarkupSpecial::RuleDesigner:
        if (const std::optional<QString> rule = env.ruleDesigner())
            replaceSelectionPlain(editor, *rule);
        return;
    case MarkupSpecial::ImageDesigner:
        // The image designer gets the sheet's file name; its text replaces the selection as
        // literal text.
        if (const std::optional<QString> image = env.imageDesigner(env.fileName))
            insertLiteral(editor, *image, QString(), true);
        return;
    case MarkupSpecial::ColorPicker:
        if (const std::optional<TColor> color = env.pickColor())
            InsertMarkup(editor, ColorToHtml(*color), QString(), true);
        return;
    case MarkupSpecial::ListDesigner:
        // The list designer gets no editor; nothing is inserted here.
        env.listDesigner();
        return;
    }
}
