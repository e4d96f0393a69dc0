#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The file-type table: the extension, dot and case included, decides.
enum FileCategoryCode {
    fcUnknown = 0,
    fcProject = 1,
    fcDocument = 2,
    fcStylesheet = 3,
    fcInclude = 4,
    fcGraphic = 5,
    fcMultimedia = 6,
    fcProgram = 7,
    fcScript = 8,
};

int FileCategory(const QString &fileName);
QString CategoryName(int code);

// Walks `folder` and appends the files matching `mask` ("*.*" is every file) to
// `list` unless it holds them already, the folder's own files before those of
// its sub-folders. `callback`
// runs once per folder entered. Hidden folders are not entered, and a folder
// reached again through a symbolic link is not walked twice.
using ListFilesCallback = std::function<void(const QString &folder)>;
void ListFiles(const QString &folder, const QString &mask, QStringList &list,
               const ListFilesCallback &callback, bool recursive);
