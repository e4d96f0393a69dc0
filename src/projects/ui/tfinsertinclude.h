#pragma once

#include <QDialog>

class EditorBuffer;
class QCheckBox;
class QLineEdit;

// "Include einfügen": a new include block at the caret of the active document.
class Tfinsertinclude : public QDialog
{
    Q_OBJECT
public:
    explicit Tfinsertinclude(QWidget *parent = nullptr);

    QLineEdit *efilename = nullptr;
    QLineEdit *eparams = nullptr;
    QLineEdit *econditions = nullptr;
    QCheckBox *cbinsertcontent = nullptr;

    // Checks the fields; the dialog stays open after a message.
    void bInsertClick();
    // The block for a document whose file is `documentFile` (empty when untitled).
    QString blockText(const QString &documentFile) const;

    // "Include...".
    static void miInsertIncludeClick(EditorBuffer &editor, const QString &documentFile,
                                     QWidget *parent);
};
