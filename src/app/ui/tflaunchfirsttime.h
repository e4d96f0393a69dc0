#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// Asks once which file types the program opens from the file manager.
class Tflaunchfirsttime : public QDialog
{
    Q_OBJECT
public:
    explicit Tflaunchfirsttime(QWidget *parent = nullptr);

    QList<QCheckBox *> typeBoxes() const { return m_boxes; }
    QLineEdit *menuText() const { return m_menuText; }
    QCheckBox *registerIE() const { return m_ie; }
    // Copies the boxes into the settings.
    void apply();

private:
    QList<QCheckBox *> m_boxes;
    QLineEdit *m_menuText;
    QCheckBox *m_ie;
};
