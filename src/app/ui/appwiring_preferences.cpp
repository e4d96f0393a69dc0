// The preferences, the editor options, autocorrect, code templates and the
// shell integration, wired to the main window.
#include "app/ui/appwiring.h"

#include "app/shellintegration.h"
#include "app/ui/tfmain.h"
#include "common/error.h"
#include "documents/documentlist.h"
#include "documents/editorsheet.h"
#include "documents/ui/ttleditorpage.h"
#include "preferences/autocorrect.h"
#include "preferences/codetemplates.h"
#include "preferences/highlighterstore.h"
#include "preferences/ui/tfeditoroptions.h"
#include "preferences/ui/tfproperties.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStandardPaths>

#include <Qsci/qsciscintilla.h>

namespace {

// Browsers on PATH for the three roles, used when no other part detects them.
void detectOnPath()
{
    // Returns the first name that findExecutable finds on PATH. If none is found it returns an
    // empty QString, which leaves that browser setting empty.
    const auto first = [](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            const QString path = QStandardPaths::findExecutable(QLatin1String(n));
            if (!path.isEmpty())
                return path;
        }
        return QString();
    };
    AppConfig.BrowserIE = first({"chromium", "chromium-browser", "google-chrome"});
    AppConfig.BrowserNN = first({"firefox", "firefox-esr"});
    AppConfig.BrowserO = first({"opera"});
}

// Where the typed delimiter starts: before a line break, the end of the line above.
int delimiterStart(EditorBuffer &buffer, int ch)
{
    const int caret = buffer.caret();
    if (ch == '\n' || ch == '\r') {
        const int line = buffer.caretLine();
        if (line == 0)
            return -1;
        return buffer.lineStart(line - 1) + int(buffer.line(line - 1).size());
    }
    // For any other delimiter, the character just typed sits at caret - 1.
    return caret - 1;
}

// Corrects the whole document when the user clicks into it (when asked to).
class ClickCorrection : public QObject
{
public:
    // The filter object is a child of the editor, so Qt deletes it together with the editor.
    ClickCorrection(QsciScintilla *editor, TTLEditorSheet *sheet, std::shared_ptr<AutoCorrector> corrector)
        : QObject(editor)
        , m_sheet(sheet)
        , m_corrector(std::move(corrector))
    {
        editor->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The conditions short-circuit, so correctAll runs only when the option is on, the
        // corrector is enabled and the editor is writable. The beep needs at least one correction
        // and BeeponCorrect. The filter returns false, so the press still reaches the editor.
        if (event->type() == QEvent::MouseButtonPress && AppConfig.AutoCorrectonMouseDown
            && m_corrector->enabled && !m_sheet->editor().isReadOnly()
            && m_corrector->correctAll(m_sheet->editor()) > 0 && AppConfig.BeeponCorrect)
            QApplication::beep();
        return false;
    }

private:
    TTLEditorSheet *m_sheet;
    std::shared_ptr<AutoCorrector> m_corrector;
};

} // namespace

void AppWiring::wirePreferences()
{
    Tfmain &w = m_window;
    // Both objects are shared_ptrs because the lambdas below keep copies that outlive this
    // function.
    m_autoCorrect = std::make_shared<AutoCorrector>();
    m_codeTemplates = std::make_shared<QList<TCodeTemplate>>();
    const QString folder = w.programFolder();
    auto corrector = m_autoCorrect;
    auto templates = m_codeTemplates;

    // Start-up steps.
    w.startupHooks.settings.loadHighlighterFiles = [folder] {
        LoadHighlighterFiles(folder + QStringLiteral("../data/highlighters/"));
    };
    w.startupHooks.settings.readHighlighterColors = [] { ReadHighlighterColors(); };
    w.startupHooks.registerFileTypes = [folder] { RegisterFileTypes(folder); };
    registerAsSourceEditor = [folder] { RegisterViewSourceEditor(true, folder + QStringLiteral("tagloom")); };
    w.startupHooks.loadAutocorrect = [corrector, folder] {
        corrector->load(folder + QStringLiteral("../user/autocorrect.tld"));
    };
    w.startupHooks.loadCodeTemplates = [templates, folder] {
        // A failed load throws TLError, so this start-up step fails instead of going on with no
        // templates.
        if (!LoadCodeTemplates(folder + QStringLiteral("../user/codetemplates.tld"), *templates))
            throw TLError(QStringLiteral("Die Codevorlagen konnten nicht geladen werden."));
    };

    // The settings reach the autocorrect whenever they are applied.
    auto previousApplied = w.settingsApplied;
    // The previous handler is kept and called first, so other wirings that also chain
    // settingsApplied keep working in any order.
    w.settingsApplied = [previousApplied, corrector] {
        if (previousApplied)
            previousApplied();
        corrector->options.caseSensitive = AppConfig.CaseSentensive;
        corrector->options.maintainCase = AppConfig.MaintainCase;
    };
    // If the action does not exist, `enabled` keeps the corrector's default.
    if (QAction *toggle = w.action(QStringLiteral("miAutoCorrect"))) {
        toggle->setProperty("wired", true);
        toggle->setEnabled(true);
        connect(toggle, &QAction::toggled, this, [corrector](bool on) { corrector->enabled = on; });
        // On unless the stored window state says otherwise.
        toggle->setChecked(true);
        // setChecked(true) emits toggled only when the state changes. An action that is already
        // checked would therefore never reach the slot, so `enabled` is set directly.
        corrector->enabled = true;
    }

    // Autocorrect on typing: only when a word has just ended, and only its line.
    auto previousPage = w.sheetPageCreated;
    w.sheetPageCreated = [previousPage, corrector](TTLEditorSheet *sheet, TTLEditorPage *page) {
        if (previousPage)
            previousPage(sheet, page);
        QsciScintilla *editor = page->editor();
        // SCN_CHARADDED fires once for each typed character, with its code in `ch`.
        QObject::connect(editor, &QsciScintillaBase::SCN_CHARADDED, editor, [sheet, corrector](int ch) {
            // Codes above 0x7F return early, so only ASCII characters are tested as delimiters.
            if (!corrector->enabled || corrector->entries.isEmpty() || ch > 0x7F
                || !isAutoCorrectDelimiter(QChar(ch)))
                return;
            EditorBuffer &buffer = sheet->editor();
            const int end = delimiterStart(buffer, ch);
            if (end > 0 && corrector->correctBefore(buffer, end) && AppConfig.BeeponCorrect)
                QApplication::beep();
        });
        // The object is owned by the editor, so no pointer is kept here.
        new ClickCorrection(editor, sheet, corrector);
    };

    // Ctrl+J: the code template named before the caret.
    w.wire(QStringLiteral("miCodeTemplate"), [&w, templates] {
        if (TTLEditorSheet *sheet = w.ActiveSheet(); sheet && !sheet->editor().isReadOnly())
            ExpandCodeTemplate(sheet->editor(), *templates);
    });

    w.wire(QStringLiteral("miProperties"), [this, &w, folder, corrector, templates] {
        PropertiesEnvironment env;
        env.programFolder = folder;
        env.autoCorrect = corrector.get();
        env.codeTemplates = templates.get();
        // The hook that the preview wiring installs is used when it is set. Otherwise browsers are
        // looked up on PATH.
        env.detectBrowsers = [&w] {
            if (w.startupHooks.settings.detectInstalledBrowsers)
                w.startupHooks.settings.detectInstalledBrowsers();
            else
                detectOnPath();
        };
        Tfproperties dlg(env, &w);
        // When propertiesDialog is set, it runs the dialog instead of exec(). ApplySettings runs
        // afterwards however the dialog was closed.
        if (propertiesDialog)
            propertiesDialog(dlg);
        else
            dlg.exec();
        w.ApplySettings();
    });
    w.wire(QStringLiteral("miEditorOptions"), [this, &w, folder] {
        Tfeditoroptions dlg(folder + QStringLiteral("../data/highlighters/"),
                            [&w] { w.ApplyEditorOptionsToAll(); }, &w);
        if (editorOptionsDialog)
            editorOptionsDialog(dlg);
        else
            dlg.exec();
    });
}
