#pragma once

#include <QDialog>

class QLabel;

// The properties of a file or folder: type, place, size, times and access rights.
class Tffileproperties : public QDialog
{
    Q_OBJECT
public:
    explicit Tffileproperties(const QString &path, QWidget *parent = nullptr);

    // The rights as "rwxr-x---" and the size as the dialog shows them.
    static QString permissionText(const QString &path);
    static QString sizeText(qint64 bytes);
};
