#pragma once

#include <QByteArray>

// An uninitialised buffer for a whole document's bytes. Large ones ask the
// kernel for huge pages: filling 100 MB of small pages takes a fault every
// 4 KB, about a quarter of a second here, on the thread that fills it.
QByteArray LargeByteBuffer(qsizetype size);
