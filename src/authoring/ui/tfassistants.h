#pragma once

#include "authoring/assistants.h"
#include "authoring/markupcommands.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

class Tftabassistent : public QDialog
{
    Q_OBJECT
public:
    explicit Tftabassistent(QWidget *parent);
    TableDesign design() const;
    // Spreads the width over the columns; a German message for a bad width.
    void distributeWidth();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSpinBox *spcols, *sprows;
    QLineEdit *ewidth;
    QCheckBox *cbbreite;
    QTableWidget *sgtab;
};

class Tflistdesigner : public QDialog
{
    Q_OBJECT
public:
    Tflistdesigner(QWidget *parent, bool xhtml);
    QString result() const;

private:
    void typeChanged();
    bool m_xhtml;
    QComboBox *cblisttyp;
    QSpinBox *estart;
    QCheckBox *cbcompact;
    QLineEdit *eattribtext;
    QPlainTextEdit *mlist;
    QTableWidget *elist;
    class QStackedWidget *m_editors;
};

class Tfmetatags : public QDialog
{
    Q_OBJECT
public:
    explicit Tfmetatags(QWidget *parent);
    MetaDesign design() const;

private:
    QWidget *page(const char *name) const;
};

class TflinktoAnchor : public QDialog
{
    Q_OBJECT
public:
    TflinktoAnchor(QWidget *parent, const QStringList &anchors);
    QString anchor() const;

private:
    QLineEdit *eanker;
    QTreeWidget *lbanker;
};

// The small popup of "Neuer Tag" at the caret.
class Tfinsertnewtag : public QDialog
{
    Q_OBJECT
public:
    explicit Tfinsertnewtag(QWidget *parent);
    NewTagChoice choice() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *etag;
    QPushButton *bClose;
};

// Each opens its dialog modally and returns its result; nothing when cancelled.
std::optional<QString> RunTableAssistant(QWidget *parent);
std::optional<QString> RunListDesigner(QWidget *parent, bool xhtml);
std::optional<QString> RunMetaTagGenerator(QWidget *parent, bool xhtml);
std::optional<QString> RunLinkToAnchor(QWidget *parent, const QString &documentText);
// `at`: the caret's place on the screen and the line height.
std::optional<NewTagChoice> RunNewTagPopup(QWidget *parent, QPoint at, int lineHeight);
