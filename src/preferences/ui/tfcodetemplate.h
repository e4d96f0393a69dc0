#pragma once

#include <QDialog>

class QLineEdit;

// "Code-Vorlage hinzufügen": name and description of a code template.
class Tfcodetemplate : public QDialog
{
    Q_OBJECT
public:
    explicit Tfcodetemplate(QWidget *parent = nullptr);

    QLineEdit *ename;
    QLineEdit *edesc;

    // Checks the name; keeps the dialog open with a message when it is unusable.
    bool bOKClick();
};
