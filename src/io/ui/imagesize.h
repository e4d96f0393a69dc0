#pragma once

#include <QString>

// The width and height of a picture file (BMP, GIF, JPEG, PNG, the extension in
// any case); 0 x 0 for any other file and for one that does not decode.
void ReadImageSize(const QString &file, int &width, int &height);
