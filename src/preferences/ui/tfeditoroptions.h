/*
 * Declares a dialog that keeps its own TTLEditorOptions value and an array of eight
 * HighlighterColorSet values as members, next to the colour-file folder, a stored callback and
 * pointers to its controls. pages() and options() give callers read-only access to the tab widget
 * and to the held options.
 */
#pragma once

#include "common/config.h"
#include "common/highlightercolors.h"

#include <QDialog>

#include <functional>

class ColorButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "Editoroptionen": edits a copy of the editor options and of the element
// colours; "Übernehmen" and "Ok" carry them to the program, "Abbrechen" drops
// them.
class Tfeditoroptions : public QDialog
{
    Q_OBJECT
public:
    // `highlighterFolder` holds the colour files (for "Standard"); `applyToAll`
    // carries the editor options to every open editor.
    Tfeditoroptions(const QString &highlighterFolder, std::function<void()> applyToAll,
                    QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    // Returns a reference to the member, so it is valid only as long as the dialog object exists.
    const TTLEditorOptions &options() const { return m_options; }

    void bUebernehmenClick();
    void bOkClick();
    void bStandardClick();

private:
    QWidget *buildDisplayPage();
    QWidget *buildOptionsPage();
    QWidget *buildHighlighterPage();
    void toControls();
    void fromControls();
    void CopyColorsToDialog();
    void CopyColorsFromDialog();
    void languageChanged();
    void elementChanged();
    void storeElement();
    void updateFontLabels();

    QString m_folder;
    std::function<void()> m_applyToAll;
    TTLEditorOptions m_options;
    // The size is fixed at eight sets, so any index into it must stay within 0 to 7.
    HighlighterColorSet m_colors[8];
    // Starts as false for every new dialog.
    bool m_filling = false;

    QTabWidget *m_pages;
    QPushButton *m_font = nullptr;
    ColorButton *m_color = nullptr;
    QSpinBox *m_lineSpacing = nullptr;
    QCheckBox *m_gutterLineNumbers = nullptr;
    QSpinBox *m_gutterWidth = nullptr;
    ColorButton *m_gutterColor = nullptr;
    QCheckBox *m_gutterUseFont = nullptr;
    QPushButton *m_gutterFont = nullptr;
    QSpinBox *m_edgePosition = nullptr;
    ColorButton *m_edgeColor = nullptr;
    QComboBox *m_insertCaret = nullptr;
    QComboBox *m_overwriteCaret = nullptr;
    QComboBox *m_selectionMode = nullptr;
    ColorButton *m_selectionColor = nullptr;
    QList<QCheckBox *> m_boxes;
    QListWidget *m_languages = nullptr;
    QListWidget *m_elements = nullptr;
    ColorButton *m_foreground = nullptr;
    ColorButton *m_background = nullptr;
    // The empty brace initializer sets all four pointers to null until they are assigned.
    QCheckBox *m_styleBoxes[4] = {};
};
