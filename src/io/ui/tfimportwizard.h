#pragma once

#include "io/textimport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

// "ASCII Import-Wizard" and "RichText Import-Wizard": a list of files turned
// into HTML pages, saved and/or opened.
class Tfimportwizard : public QDialog
{
    Q_OBJECT
public:
    enum Kind { Ascii, RichText };
    explicit Tfimportwizard(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // Adds files as "Hinzufügen" or a drop does: existing files, each once.
    void addFiles(const QStringList &files);
    TextImportOptions textOptions() const;
    // "Fertigstellen"; false when the run was refused and the wizard stays.
    bool finish();

    // Opens a result in a new editor sheet.
    std::function<void(const ImportedDocument &)> openDocument;

    QStackedWidget *pages = nullptr;
    QListWidget *lwFiles = nullptr;
    QPushButton *bAdd = nullptr, *bRemove = nullptr;
    QGroupBox *gbFirstLine = nullptr, *gbHeadings = nullptr;
    QComboBox *cbFirstSize = nullptr, *cbFirstAlign = nullptr, *cbHeadSize = nullptr, *cbHeadAlign = nullptr;
    QCheckBox *cbRules = nullptr, *cbParagraphs = nullptr, *cbLinks = nullptr;
    QComboBox *cbTextSize = nullptr, *cbPageColor = nullptr;
    QLineEdit *eBackground = nullptr;
    QPushButton *bBackground = nullptr;
    QCheckBox *cbDelete = nullptr, *cbSave = nullptr, *cbLoad = nullptr;
    QLineEdit *eFolder = nullptr;
    QPushButton *bFolder = nullptr;
    QPushButton *bBack = nullptr, *bNext = nullptr, *bFinish = nullptr, *bCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    bool lastPage() const;

    Kind m_kind;
    bool m_deleteAsked = false;
};
