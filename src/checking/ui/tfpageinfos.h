#pragma once

#include "checking/pageinfo.h"

#include <QDialog>

class QLabel;

// "Informationen": the figures of the active document.
class Tfpageinfos : public QDialog
{
    Q_OBJECT
public:
    explicit Tfpageinfos(const PageInfo &info, QWidget *parent = nullptr);

    QLabel *value(const char *name) const;
};
