/*
 * Owns the open editor sheets in tab order and tracks the active one by index, emitting signals as
 * sheets are created, closed or activated. Every sheet is built through createSheet, which reuses
 * a lone empty untitled sheet instead of adding a tab, loads text or pieces and decides the XHTML
 * mode. Closing runs through CloseEditorSheet, which keeps the active index in range; the asking
 * and saving paths use the saveSheet and askUnsaved callbacks when set and stop at the first
 * refusal or failed save.
 */
#include "documents/documentlist.h"

#include "common/config.h"
#include "common/dialogs.h"
#include "common/filecategory.h"

DocumentList::DocumentList(EditorFactory factory, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
{
}

DocumentList::~DocumentList() = default;

TTLEditorSheet *DocumentList::CreateEditorSheet(const std::optional<QString> &text,
                                                LineEnd format, const QString &name,
                                                bool hasDiskFile, bool addToProjectOnSave,
                                                bool activate)
{
    if (text)
        return createSheet(&*text, nullptr, 0, format, name, hasDiskFile, addToProjectOnSave,
                           activate);
    // Without text the configured standard line end, clamped to the values 0 to 2, replaces the
    // format argument.
    return createSheet(nullptr, nullptr, 0, LineEnd(qBound(0, int(AppConfig.StandardFileFormat), 2)),
                       name, hasDiskFile, addToProjectOnSave, activate);
}

TTLEditorSheet *DocumentList::CreateEditorSheet(const TextPieces &pieces, qsizetype sizeHint,
                                                LineEnd format, const QString &name,
                                                bool hasDiskFile, bool addToProjectOnSave,
                                                bool activate)
{
    return createSheet(nullptr, &pieces, sizeHint, format, name, hasDiskFile, addToProjectOnSave,
                       activate);
}

TTLEditorSheet *DocumentList::createSheet(const QString *text, const TextPieces *pieces,
                                          qsizetype sizeHint, LineEnd format, const QString &name,
                                          bool hasDiskFile, bool addToProjectOnSave, bool activate)
{
    // Advanced for every created sheet, reused ones included; NewUntitledSheet reads it before
    // this increment.
    ++UntitledCounter;

    TTLEditorSheet *sheet = nullptr;
    // A single empty sheet without a disk file is reused rather than left beside the new one, and
    // no sheetCreated is emitted for it.
    if (m_sheets.size() == 1 && !m_sheets[0]->HasDiskFile && m_sheets[0]->editor().length() == 0) {
        sheet = m_sheets[0].get();
    } else {
        m_sheets.push_back(std::make_unique<TTLEditorSheet>(m_factory()));
        sheet = m_sheets.back().get();
        Q_EMIT sheetCreated(sheet, int(m_sheets.size()) - 1);
    }

    sheet->SetHighlighter(AppConfig.StandardHighlighter);
    sheet->ShowColorHints = !AppConfig.DisableColorHints;
    sheet->AddToProjectOnSave = addToProjectOnSave;
    sheet->SetFileName(name);

    EditorBuffer &editor = sheet->editor();
    editor.setLineEnd(format);
    bool xhtml = false;
    if (text) {
        editor.loadText(*text);
        xhtml = DetectXhtmlMode(name, *text);
    } else if (pieces) {
        const bool lookForMarks = XhtmlModeFollowsText(name);
        bool marks = false;
        // Marks are searched only while none was found and the name lets the text decide; a false
        // from the piece source is passed on unchanged.
        editor.loadPieces(
            [&](QString &piece) {
                if (!(*pieces)(piece))
                    return false;
                if (lookForMarks && !marks)
                    marks = HasXhtmlMarks(piece);
                return true;
            },
            sizeHint);
        xhtml = DetectXhtmlModeFromMarks(name, marks);
    } else {
        editor.loadText(QString());
        xhtml = DetectXhtmlMode(name, std::nullopt);
    }
    // Set after the text is loaded, so the sheet starts at its beginning and unmodified.
    editor.setCaret(0);
    sheet->HasDiskFile = hasDiskFile;
    sheet->SetModified(false);
    sheet->XHTML = xhtml;

    // The last index is the new sheet, or the reused sheet at index 0 when it was the only one.
    if (activate)
        SetActiveIndex(int(m_sheets.size()) - 1);
    return sheet;
}

TTLEditorSheet *DocumentList::NewUntitledSheet(const std::optional<QString> &text)
{
    const QString name = QStringLiteral("Unbenannt ") + QString::number(UntitledCounter);
    const LineEnd format = LineEnd(qBound(0, int(AppConfig.StandardFileFormat), 2));
    return CreateEditorSheet(text ? std::optional<QString>(convertLineEnds(*text, format))
                                  : std::nullopt,
                             format, name, false, false, true);
}

void DocumentList::CloseEditorSheet(int index, bool keepOne)
{
    if (index < 0 || index >= SheetCount())
        return;
    TTLEditorSheet *sheet = m_sheets[index].get();
    // Only sheets backed by a file enter the recent-file list.
    if (sheet->HasDiskFile && addRecentFile)
        addRecentFile(sheet->FileName);
    Q_EMIT sheetClosing(sheet, index);
    m_sheets.erase(m_sheets.begin() + index);
    // Shifts the active index down when a sheet before it was removed or it fell off the end; e.g.
    // active 2, closing index 0 of 3 leaves active 1.
    if (m_active >= SheetCount() || m_active > index)
        --m_active;
    // An index left below zero while sheets remain points at the first sheet.
    if (m_active < 0 && SheetCount() > 0)
        m_active = 0;
    // With keepOne an emptied list gets a fresh untitled sheet, and the active sheet is announced
    // again.
    if (keepOne) {
        if (m_sheets.empty())
            NewUntitledSheet();
        SetActiveIndex(m_active);
    }
}

TTLEditorSheet *DocumentList::ActiveSheet() const
{
    return SheetAt(m_active);
}

void DocumentList::SetActiveIndex(int index)
{
    if (index < 0 || index >= SheetCount())
        index = SheetCount() - 1;
    m_active = index;
    Q_EMIT activeSheetChanged(ActiveSheet());
}

TTLEditorSheet *DocumentList::SheetAt(int index) const
{
    return index >= 0 && index < SheetCount() ? m_sheets[index].get() : nullptr;
}

int DocumentList::SheetIndexOf(const QString &fileName) const
{
    for (int i = 0; i < SheetCount(); ++i)
        if (m_sheets[i]->FileName == fileName)
            return i;
    return -1;
}

int DocumentList::IndexOfSheet(const TTLEditorSheet *sheet) const
{
    for (int i = 0; i < SheetCount(); ++i)
        if (m_sheets[i].get() == sheet)
            return i;
    return -1;
}

QStringList DocumentList::OpenFileNames() const
{
    QStringList out;
    for (const auto &s : m_sheets)
        out.append(s->FileName);
    return out;
}

bool DocumentList::SaveAllEnabled() const
{
    for (const auto &s : m_sheets)
        if (!s->HasDiskFile || s->Modified)
            return true;
    return false;
}

bool DocumentList::CloseActiveSheet()
{
    TTLEditorSheet *sheet = ActiveSheet();
    if (!sheet)
        return false;
    if (sheet->Modified) {
        const DlgButton answer = Dialogs::instance().message(
            QStringLiteral("Tagloom"),
            u'"' + sheet->Caption() + QStringLiteral("\" wurde geändert. ")
                + QStringLiteral("Wollen sie die Änderungen speichern?"),
            DlgIcon::Question, DlgButton::Yes | DlgButton::No | DlgButton::Cancel, DlgButton::Yes);
        if (answer == DlgButton::Cancel)
            return false;
        // A failed save or a cancelled "Speichern unter..." keeps the document
        // open with its changes: closing it would lose them.
        if (answer == DlgButton::Yes && saveSheet && !saveSheet(m_active))
            return false;
    }
    CloseEditorSheet(IndexOfSheet(sheet), true);
    return true;
}

bool DocumentList::QueryUnsaved()
{
    QStringList names;
    for (const auto &s : m_sheets)
        if (s->Modified)
            names.append(s->FileName);
    if (names.isEmpty())
        return true;
    // Without a dialog every modified name counts as ticked; a dialog returning nullopt cancels.
    const std::optional<QStringList> ticked = askUnsaved ? askUnsaved(names) : names;
    if (!ticked)
        return false;
    // The first document that could not be saved stops the close or the quit.
    for (const QString &name : *ticked) {
        // Names are matched by exact file name; a name no longer open is skipped.
        const int index = SheetIndexOf(name);
        if (index >= 0 && saveSheet && !saveSheet(index))
            return false;
    }
    return true;
}

bool DocumentList::CloseAllSheets()
{
    if (!QueryUnsaved())
        return false;
    // Reset before closing, so the untitled sheet that keepOne recreates is numbered from 1.
    UntitledCounter = 1;
    const int count = SheetCount();
    // Index 0 is closed count times; the last close empties the list and keepOne puts one untitled
    // sheet back.
    for (int i = 0; i < count; ++i)
        CloseEditorSheet(0, true);
    return true;
}

void DocumentList::CloseEverything()
{
    // Closes from the end without keepOne, so no replacement sheet is made and the list ends
    // empty.
    while (!m_sheets.empty())
        CloseEditorSheet(SheetCount() - 1, false);
    m_active = -1;
}

void DocumentList::NextEditor()
{
    // Wraps around; e.g. with 3 sheets, next from 2 gives 0, and previous from 0 gives (0 - 1 + 3)
    // % 3 = 2.
    if (SheetCount() > 0)
        SetActiveIndex((m_active + 1) % SheetCount());
}

void DocumentList::PreviousEditor()
{
    if (SheetCount() > 0)
        SetActiveIndex((m_active - 1 + SheetCount()) % SheetCount());
}

void DocumentList::SelectionAsNewFile()
{
    TTLEditorSheet *sheet = ActiveSheet();
    if (!sheet || !sheet->editor().hasSelection())
        return;
    // The selection goes through NewUntitledSheet, which converts its line ends to the standard
    // format.
    NewUntitledSheet(sheet->editor().selectedText());
}

std::optional<QString> DocumentList::TitleText(const QString &projectName, const QString &text) const
{
    const TTLEditorSheet *sheet = ActiveSheet();
    if (!sheet)
        return std::nullopt;
    const QString prefix = kProgramTitle + QStringLiteral(" - ");
    // Explicit text overrides the title-bar setting.
    if (!text.isEmpty())
        return prefix + text;
    // Setting 1 shows the caption, 2 the bracketed project name when a project is open; any other
    // value, or 2 without a project, falls back to the file name.
    switch (AppConfig.TitleBar) {
    case 1:
        return prefix + sheet->Caption();
    case 2:
        if (!projectName.isEmpty())
            return prefix + QStringLiteral("[ ") + projectName + QStringLiteral(" ]");
        break;
    default:
        break;
    }
    return prefix + sheet->FileName;
}
