#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// "Wußten sie schon...?": one tip of "tips.tld" at a time.
class Tftipoftheday : public QDialog
{
    Q_OBJECT
public:
    // `tips` are the lines of the file; `index` the tip to show first.
    Tftipoftheday(const QStringList &tips, int index, bool showAtStart, QWidget *parent = nullptr);

    int tipIndex() const { return m_index; }
    bool showAtStart() const;

    QLabel *ltip;
    QCheckBox *cbshowagain;
    QPushButton *bprevious;
    QPushButton *bnext;
    QPushButton *bdone;

    // Instead of exec(), when set (tests look at the window and close it).
    static inline std::function<void(Tftipoftheday &)> runHook;

private:
    void showTip();

    QStringList m_tips;
    int m_index;
};

// Opens the window modally from "tips.tld" in `dataFolder` ("…/data/"),
// advancing the stored position first. On closing, ShowTipOfDay takes the
// check box and `writeConfiguration` runs.
void ShowTipOfDay(const QString &dataFolder, QWidget *parent,
                  const std::function<void()> &writeConfiguration);
