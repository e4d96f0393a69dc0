#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The tips of the day: one tip per line of "tips.tld", and the position that
// the next opening starts from ("AktTipOfDay" of the settings root key).

// The lines of the file; nothing when it cannot be read.
std::optional<QStringList> LoadTips(const QString &fileName);

// "\\N" (two backslashes and N in either case) is a line break; a single
// backslash is an ordinary character.
QString TipText(const QString &line);

// The shown index: beyond the end wraps to the first tip, below 0 to the last.
int WrapTipIndex(int index, int count);

// "Wußten sie schon...?  Tip #n".
QString TipCaption(int index);

// The text shown when the file holds no tip.
QString NoTipsText();

// Reads the stored position (one outside the list counts as the first tip)
// and stores the next one at once. Returns the index to show.
int TakeTipIndex(int count);
