#pragma once

#include <QString>
#include <QStringList>

// The preview file of a document without a file name: the preview folder, the
// tab caption and ".html". The program removes at its end only the files it
// wrote there.

// `previewFolder` ends with "/". A caption cannot leave the folder: path
// separators in it become "_".
QString PreviewFilePath(const QString &previewFolder, const QString &caption);

// Writes `text` (lines joined with any line end) with CR LF line ends in UTF-8
// through the safe writer and returns the path. Throws TLError
// "Die Vorschaudatei "<path>" konnte nicht geschrieben werden." on failure.
QString WritePreviewFile(const QString &previewFolder, const QString &caption, const QString &text);

// Removes the preview files written by this process (and only those).
void RemoveWrittenPreviewFiles();
// The files written so far (tests).
QStringList WrittenPreviewFiles();
