#include "projects/projectdata.h"

#include "authoring/insertmarkup.h"

const ProjectDataCommand kProjectDataCommands[4] = {
    {u"Internetadresse einfügen", &TTLProject::Internet, u"<a href=\"", false},
    {u"E-Mail Adresse einfügen", &TTLProject::Email, u"<a href=\"mailto:", false},
    {u"Copyright einfügen", &TTLProject::Copyright, nullptr, false},
    {u"Kontaktadresse einfügen", &TTLProject::Contact, nullptr, true},
};

namespace {

// The data may hold "|", which InsertMarkup would take for the caret marker and
// drop. A marker of our own in front is the one it takes; the caret then goes
// where the plain call would have put it.
void insertData(EditorBuffer &editor, const QString &before, const QString &after, bool replace)
{
    if (editor.isReadOnly())
        return;
    const bool wrapsSelection = !replace && editor.hasSelection();
    const int from = editor.selectionStart();
    const int removed = editor.selectionEnd() - from;
    const int length = editor.length();
    InsertMarkup(editor, u'|' + before, after, replace);
    const int end = from + editor.length() - length + removed;
    editor.setCaret(replace || wrapsSelection ? end : end - int(after.size()));
}

} // namespace

void InsertProjectData(EditorBuffer &editor, const ProjectDataCommand &command)
{
    if (!Project.isOpen())
        return;
    QString value = Project.*command.field;
    if (command.linkPrefix) {
        insertData(editor, QString::fromUtf16(command.linkPrefix) + value + QStringLiteral("\">"),
                   QStringLiteral("</a>"), false);
    } else {
        if (command.multiLine)
            value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        insertData(editor, value, QString(), true);
    }
}
