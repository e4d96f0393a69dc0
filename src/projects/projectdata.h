#pragma once

#include "common/editorbuffer.h"
#include "projects/project.h"

// The commands of the menu "Daten einfügen": project data written into the
// active document.
struct ProjectDataCommand {
    const char16_t *caption;
    QString TTLProject::*field;
    // Text in front of the field for a link ("<a href=\"..."); nullptr inserts
    // the field itself in place of the selection.
    const char16_t *linkPrefix;
    // The field keeps its line breaks as "\n".
    bool multiLine;
};

extern const ProjectDataCommand kProjectDataCommands[4];

// Runs one of the commands on `editor`; nothing while no project is open.
void InsertProjectData(EditorBuffer &editor, const ProjectDataCommand &command);
