#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DocumentList;

enum class EntityDirection {
    ToEntities,  // "Umlaute/Sonderzeichen nach HTML konvertieren"
    ToCharacters // "Umlaute/Sonderzeichen aus HTML restaurieren"
};

// Converts the project's pages and include files on disk, in list order. `files`
// are the project's paths ("\" or "/" separators, relative to `projectFolder`).
// Files of other categories, missing and binary files are skipped. An open,
// modified document is saved first through `saveSheet` (the index of its sheet;
// false when it was not saved, and the file is then left alone), so that its
// edits are in the file; after the conversion its sheet is reloaded from the file.
// A file is written only when the conversion met something, in the encoding it
// was read with. A failing conversion is reported and the run goes on; a file
// that cannot be read or written throws TLError, leaving the files handled before
// converted. Returns the number of files written.
int ConvertProjectEntities(const QString &projectFolder, const QStringList &files,
                           EntityDirection direction, DocumentList &documents,
                           const std::function<bool(int)> &saveSheet);
