#pragma once

#include "documents/documenthooks.h"

#include <QDialog>

class QRadioButton;

// Asks what to do with a document whose file vanished from disk. It has no
// close button: one of the three choices must be confirmed with "OK".
class Tfreload : public QDialog
{
    Q_OBJECT
public:
    explicit Tfreload(const QString &fileName, QWidget *parent = nullptr);

    DocumentHooks::MissingFileChoice choice() const;
    // Shows the dialog and returns the confirmed choice.
    static DocumentHooks::MissingFileChoice ask(const QString &fileName, QWidget *parent = nullptr);

    QRadioButton *rbNew = nullptr;
    QRadioButton *rbClose = nullptr;
    QRadioButton *rbRename = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override {}
};
