#pragma once

#include "authoring/xhtmlmode.h"
#include "documents/editorsheet.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The open documents in tab order, and the operations on them that do not need
// a window. The main window follows the signals to show and remove tab pages.
class DocumentList : public QObject
{
    Q_OBJECT
public:
    using EditorFactory = std::function<std::unique_ptr<EditorBuffer>()>;
    explicit DocumentList(EditorFactory factory, QObject *parent = nullptr);
    ~DocumentList() override;

    // Numbers untitled documents; every created sheet increases it.
    int UntitledCounter = 1;

    // `text` holds line breaks of `format`; without text the sheet is empty and
    // takes the standard format of the settings.
    TTLEditorSheet *CreateEditorSheet(const std::optional<QString> &text, LineEnd format,
                                      const QString &name, bool hasDiskFile,
                                      bool addToProjectOnSave, bool activate);
    // The same for a text that comes in pieces (a file read a piece at a time);
    // `sizeHint` is about its UTF-8 size.
    TTLEditorSheet *CreateEditorSheet(const TextPieces &pieces, qsizetype sizeHint, LineEnd format,
                                      const QString &name, bool hasDiskFile,
                                      bool addToProjectOnSave, bool activate);
    TTLEditorSheet *NewUntitledSheet(const std::optional<QString> &text = std::nullopt);
    void CloseEditorSheet(int index, bool keepOne);

    TTLEditorSheet *ActiveSheet() const;
    int ActiveIndex() const { return m_active; }
    void SetActiveIndex(int index);
    TTLEditorSheet *SheetAt(int index) const;
    int SheetCount() const { return int(m_sheets.size()); }
    int SheetIndexOf(const QString &fileName) const;
    int IndexOfSheet(const TTLEditorSheet *sheet) const;
    QStringList OpenFileNames() const;

    // "Alles speichern" is possible: some sheet is untitled or modified.
    bool SaveAllEnabled() const;

    // "Dokument schließen": asks about a modified document; false when cancelled
    // or when the chosen save did not happen (the document stays open).
    bool CloseActiveSheet();
    // The unsaved-documents dialog and the saving of what it ticks; false on cancel
    // and at the first ticked document that was not saved.
    bool QueryUnsaved();
    // "Alle Dateien schließen"; false when cancelled.
    bool CloseAllSheets();
    // Closes every sheet without a question and without a replacement (program end).
    void CloseEverything();
    void NextEditor();
    void PreviousEditor();
    // "Markierung als neue Datei".
    void SelectionAsNewFile();

    // The window title for the title mode of the settings (nothing without sheets).
    std::optional<QString> TitleText(const QString &projectName, const QString &text = {}) const;

    // Provided by the parts that own them.
    std::function<void(const QString &)> addRecentFile;
    // Saves sheet `index` (through "Speichern unter..." when untitled); false when
    // it was not saved.
    std::function<bool(int)> saveSheet;
    // Shows the unsaved-documents dialog with these names; the ticked ones, or
    // nothing when cancelled.
    std::function<std::optional<QStringList>(const QStringList &)> askUnsaved;

Q_SIGNALS:
    void sheetCreated(TTLEditorSheet *sheet, int index);
    void sheetClosing(TTLEditorSheet *sheet, int index);
    void activeSheetChanged(TTLEditorSheet *sheet);

private:
    // Loads `text`, else the `pieces`, else nothing.
    TTLEditorSheet *createSheet(const QString *text, const TextPieces *pieces, qsizetype sizeHint,
                                LineEnd format, const QString &name, bool hasDiskFile,
                                bool addToProjectOnSave, bool activate);

    EditorFactory m_factory;
    std::vector<std::unique_ptr<TTLEditorSheet>> m_sheets;
    int m_active = -1;
};

