#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The plain rules behind the preview's address box and size menu.

// A drive path ("C:...") or an absolute path becomes a "file://" address, any
// other text without "://" (but "about:") an "http://" address; then "%xx" escapes are decoded
// (bytes that form UTF-8 are read as UTF-8, others as Latin-1; "%00" and broken
// escapes are dropped) and, outside file addresses, "+" becomes a blank.
QString NormalizeAddress(const QString &text);

// The address box's list after visiting `address`: the address at the top, no
// duplicates, no limit.
void AddToAddressHistory(QStringList &history, const QString &address);

// "Lädt die Datei in den Editor": what the address asks for.
struct LoadAddressAction {
    enum Kind { Nothing, OpenFile, OpenWebPage } kind = Nothing;
    QString target; // the file name, or the web address
};
LoadAddressAction LoadAddressInEditor(const QString &addressText);

// One item of the size menu: caption and tag. Tags 0..4 are the fixed sizes.
struct SizeMenuItem {
    QString caption;
    int tag = 0;
    bool operator==(const SizeMenuItem &) const = default;
};
QList<SizeMenuItem> FixedSizeItems();
// The user's sizes, one per line "WIDTHxHEIGHT"; line i gives tag i + 10, lines
// without both parts give nothing but still count.
QList<SizeMenuItem> UserSizeItems(const QString &userPreviewSizes);
// The size an item stands for: the fixed table for tags 1..4, else the caption
// parsed; nothing for tag 0 (fill) or a caption that does not parse.
std::optional<QSize> SizeOfItem(const SizeMenuItem &item);
