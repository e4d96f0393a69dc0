/*
 * Declares the open-URL dialog. Its field and button pointers are public so that callers can reach
 * the widgets directly. The constructor connects the buttons to toggleAdvanced and bokClick.
 */
#pragma once

#include <QDialog>
#include <QStringList>

class DocumentList;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// "Webseite öffnen": loads a web page into a new untitled document.
class Tfopenurl : public QDialog
{
    Q_OBJECT
public:
    explicit Tfopenurl(DocumentList &docs, QWidget *parent = nullptr);

    static void run(DocumentList &docs, QWidget *parent = nullptr);

    QComboBox *cbaddress = nullptr;
    QComboBox *cbbrowserid = nullptr;
    QGroupBox *cbUseAuth = nullptr;
    QLineEdit *euser = nullptr;
    QLineEdit *epassword = nullptr;
    QPushButton *bok = nullptr;
    QPushButton *bcancel = nullptr;
    QPushButton *badvanced = nullptr;

    bool advancedShown() const { return m_advancedShown; }
    void toggleAdvanced();
    void bokClick();

private:
    // Referenced, not owned: the document list must outlive the dialog.
    DocumentList &m_docs;
    // Loaded once in the constructor; it fills the address box and is passed to OpenWebPage on OK.
    QStringList m_history;
    QWidget *m_advanced = nullptr;
    bool m_advancedShown = false;
};
