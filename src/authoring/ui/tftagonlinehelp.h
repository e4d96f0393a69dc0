#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QTextBrowser;

// "HTML Referenz": the local reference pages, one per tag of the HTML database,
// with the list of all tags, back and forward, and the jump to a larger
// documentation of the element.
class Tftagonlinehelp : public QDialog
{
    Q_OBJECT
public:
    // `referenceFolder` ends with "/"; `tags` are the tag table's names.
    Tftagonlinehelp(const QString &referenceFolder, const QStringList &tags,
                    QWidget *parent = nullptr);

    // Shows the page of `name`, or "notfound.html" when the tag list has no
    // page for it; the current tag name becomes `name` either way.
    void ShowTagPage(const QString &name);
    QString currentTagName() const { return m_current; }
    // Follows a link as a click on it would (relative to the shown page).
    void followLink(const QUrl &url);
    // "Weitere Informationen in SelfHTML".
    void showMoreInformation();

    QComboBox *lbtags = nullptr;
    QTextBrowser *wbhelp = nullptr;
    QAction *tbback = nullptr;
    QAction *tbforward = nullptr;
    QAction *tbhome = nullptr;
    QAction *tbmore = nullptr;

    // The online reference's base address (the setting "HTMLReferenceURL").
    QString onlineReferenceBase;
    // Opens an outside address with the desktop's browser (set by the program).
    std::function<void(const QString &address)> openExternal;

private:
    void selectEntry(const QString &tag);

    QString m_folder;
    QStringList m_tags;
    QString m_current;
};
