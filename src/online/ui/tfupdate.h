#pragma once

#include "online/onlinechecks.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// "Neues Update verfügbar" with the buttons Ja, Nein and Nie. The download
// address is shown with its host, so the user sees where "Ja" leads.
class Tfupdate : public QDialog
{
    Q_OBJECT
public:
    Tfupdate(const UpdateInfo &info, QWidget *parent = nullptr);

    UpdateAnswer answer() const { return m_answer; }
    void choose(UpdateAnswer answer);

    QLabel *ldownload;
    QPushButton *byes;
    QPushButton *bno;
    QPushButton *bnever;

    // Instead of exec(), when set (tests look at the dialog and answer).
    static inline std::function<void(Tfupdate &)> runHook;

private:
    UpdateAnswer m_answer = UpdateAnswer::No;
};

// The update dialog for the checks: shows it and returns the answer.
UpdateAnswer AskUpdate(const UpdateInfo &info, QWidget *parent);
