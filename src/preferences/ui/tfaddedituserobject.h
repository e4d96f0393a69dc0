#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// "Objekt hinzufügen / bearbeiten": the description and the text of a user object.
class Tfaddedituserobject : public QDialog
{
    Q_OBJECT
public:
    explicit Tfaddedituserobject(QWidget *parent = nullptr);

    QLineEdit *ename;
    QLineEdit *edesc;
    QLineEdit *eicon;
    QPlainTextEdit *mContent;

    bool bOKClick();
};
