#pragma once

#include "common/editorbuffer.h"

#include <QString>
#include <QStringList>

// The file list's admission rule: the extension (dot included, upper case)
// occurs anywhere in the upper-cased filter text, or the text holds "*.*", or
// it is exactly "*".
bool FileMatchesMask(const QString &fileName, const QString &mask);

// One item of the file list's "Filter" menu. Without a mask the filter text is
// the caption from its opening parenthesis on (the parenthesis excluded).
struct FilterMenuItem {
    const char16_t *caption;
    const char16_t *mask;
};
extern const FilterMenuItem kFilterMenu[];
extern const int kFilterMenuSize;
QString FilterMenuMask(const FilterMenuItem &item);
// The index of the item whose mask is `mask`; -1 for a user-defined one.
int FilterMenuIndexOf(const QString &mask);

// What the file list puts into the active document.
enum class FileInsertKind { Link, Picture, FileName, Text };

// The path of `file` as the document `documentFileName` sees it, with "/"
// separators; the absolute path for a document without a file (empty name).
QString FileManagerPath(const QString &documentFileName, const QString &file);
// The same path made fit for an href or src value: blank, '"', "|", "%", "#"
// and "?" percent-encoded.
QString UrlAttributeValue(const QString &path);

// Inserts the file into the editor as a link, a picture, its name or its whole
// text. Outside text is inserted as it stands: a "|" is never the caret marker.
// Text is read through the document loader; a binary file is inserted only
// when `confirmBinary` agrees. Throws TLError when the file cannot be read.
void InsertFromFileList(EditorBuffer &editor, FileInsertKind kind, const QString &file,
                        const QString &documentFileName, bool xhtml,
                        const std::function<bool(const QString &file)> &confirmBinary = {});

// The double-click action of FMDblClickAction for this file: 0 open,
// otherwise the insert kind.
enum class DoubleClickAction { Open, InsertLink, InsertPicture };
DoubleClickAction DoubleClickActionFor(int setting, const QString &file);

// Lower-cases the names of the files in `folder` (and its sub-folders) that
// the filter admits; folder names stay. A name that would replace an existing
// file, or a rename that fails, is left alone and returned.
QStringList LowerCaseFileNames(const QString &folder, bool recursive, const QString &mask);

// The files "Alle enthaltenen Dateien öffnen" opens: the folder's own pages.
QStringList PagesInFolder(const QString &folder);
