#pragma once

#include "common/colors.h"
#include "io/rtf.h"

#include <QString>
#include <QStringList>

#include <functional>

// The options of the ASCII import wizard, with their defaults.
struct TextImportOptions {
    enum Align { Left = 0, Right = 1, Center = 2 };
    bool firstLineHeading = true;
    int firstLineSize = 3;
    int firstLineAlign = Left;
    bool detectHeadings = true;
    int headingSize = 4;
    int headingAlign = Left;
    bool detectRules = true;
    bool detectParagraphs = true;
    bool links = true;
    int textSize = 0;  // 0 "Standard", else 1..6
    TColor pageColor = clDefault;
    QString backgroundPicture;
};

// "<h1>".."<h6>" for sizes 1 to 6, "" otherwise; the closing form has the slash.
QString HeadingTag(int size, bool closing = false);

// A text file's lines as a complete HTML page. '&', '<' and '>' of the text
// are written as entities.
QStringList TextToHtml(const QStringList &lines, const TextImportOptions &options);

// A rich-text document as the lines of an HTML page.
QStringList RichTextToHtml(const Rtf::Document &document);

// One run of an import wizard.
struct ImportRequest {
    QStringList files;
    bool deleteSources = false;
    bool save = false;
    QString folder;  // empty: beside each source
    bool load = true;
};

struct ImportedDocument {
    QString name;      // full path when saved, else the file name with ".html"
    QStringList lines;
    bool saved = false;
};

// Turns a file into result lines; throws ImportError when it cannot be read.
using ImportConverter = std::function<QStringList(const QString &file)>;

struct ImportError {
    QString message;
};

// Converts each file in order, saves (CR LF) and opens the results as asked.
// A source is deleted only once its result is saved. Deleting without saving
// is refused before anything happens; an existing result asks before it is
// overwritten. Errors are shown through Dialogs and stop the run (files already
// handled stay handled). False when the run was refused or stopped.
bool RunImport(const ImportRequest &request, const ImportConverter &convert,
               const std::function<void(const ImportedDocument &)> &open);

// The converters of the two wizards, reading the file from disk.
QStringList ImportTextFile(const QString &file, const TextImportOptions &options);
QStringList ImportRtfFile(const QString &file);

// Adds files to a wizard's list, each at most once.
void AddImportFiles(QStringList &list, const QStringList &files);
