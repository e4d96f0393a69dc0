#pragma once

#include "authoring/tagdesigners.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

// The template both designers derive from: the pages "Standard",
// "Browserabhängig" and "Universal" and the bottom panel.
class Tfdesignertemplate : public QDialog
{
    Q_OBJECT
public:
    explicit Tfdesignertemplate(QWidget *parent);
    // The built tag; empty until OK.
    QString TagText;

protected:
    void readCommon(const DesignerCommon &d);
    void writeCommon(DesignerCommon &d) const;
    QVBoxLayout *standard;
    QVBoxLayout *browser;
    QTabWidget *pages;
    QCheckBox *cbindentattrs;
    QLineEdit *attribclass, *attribstyle, *attribtitle, *attribid;
};

class TfdesignerHR : public Tfdesignertemplate
{
    Q_OBJECT
public:
    TfdesignerHR(QWidget *parent, bool xhtml);
    void ReadTag(const QString &text);

private:
    void fill(const RuleDesign &d);
    RuleDesign form() const;
    void updatePreview();

    bool m_xhtml;
    RuleDesign m_design;
    QCheckBox *cbusewidth, *cbwpercent, *cbuseheight, *cbhpercent, *attribnoshade, *cbcolor;
    QSpinBox *attribwidth, *attribheight;
    QComboBox *attribalign;
    QLabel *lcolor;
    QWidget *ecolor, *pvorschau, *phr;
};

class TfdesignerIMG : public Tfdesignertemplate
{
    Q_OBJECT
public:
    TfdesignerIMG(QWidget *parent, bool xhtml);
    void SetImageMode(bool newImage);
    void ReadTag(const QString &text);
    void SetDocumentFile(const QString &fileName);
    // The picture-open dialog of the file field.
    void choosePicture();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill(const ImageDesign &d);
    ImageDesign form() const;

    bool m_xhtml;
    bool m_newImage = false;
    bool m_askedForPicture = false;
    bool m_filling = false;
    QString m_documentFile;
    ImageDesign m_design;
    QLineEdit *esrc, *ealt;
    QCheckBox *cbwidth, *cbwidthpercent, *cbheight, *cbheightpercent, *cbautobounds, *cbscale,
        *cbalt, *cbborder;
    QSpinBox *ewidth, *eheight, *eborder;
};

// Reads a picture's size from its file header.
bool ReadPictureHeaderSize(const QString &file, int &width, int &height);

// Runs a designer modally; `tagText` empty for a new element. Nothing when
// cancelled.
std::optional<QString> RunRuleDesigner(QWidget *parent, const QString &tagText, bool xhtml);
std::optional<QString> RunImageDesigner(QWidget *parent, const QString &tagText,
                                        const QString &documentFile, bool xhtml);
