#pragma once

#include "common/editorbuffer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>

// The markup the assistants build from their forms: tables, lists, meta tags,
// links to anchors and new tags. The dialogs in ui/ collect the input.

// Table assistant.
struct TableDesign {
    QString width = QStringLiteral("100%");   // "Breite:"
    bool sizes = false;                        // "Spalten Größe/Breite einfügen"
    QList<int> columnWidths;                   // pixels, one per column
    QList<int> rowHeights;                     // pixels, one per row
    QList<QStringList> cells;                  // [row][column]
};
// "<table ...>" to "</table>", line breaks CR.
QString BuildTable(const TableDesign &table);
// The column width when the table width is spread over `columns`; nothing for
// a percentage. Throws TLError with a German message for a width that is no
// number.
std::optional<int> DistributeTableWidth(const QString &width, int columns);

// List designer.
extern const char16_t *const kListTypes[10];
struct ListDesign {
    int type = 0;                  // index into kListTypes
    int start = 1;
    bool compact = false;
    QString attributeText;         // added to every "li"
    QStringList lines;             // all types but the definition list
    QList<std::pair<QString, QString>> definitions;
};
QString BuildList(const ListDesign &list, bool xhtml);

// Meta-tag generator: one field per line of output, empty fields write nothing.
enum class MetaExpiry { None, Never, Immediately, ValidUntil };
struct MetaDesign {
    QString theme, pageType, keywords, description, audience, robots;
    MetaExpiry expiry = MetaExpiry::None;
    QString validUntil = QStringLiteral("XX.XX.XXXX");
    QString author, publisher, copyright, language, email;
    bool refresh = false;
    int refreshSeconds = 1;
    QString refreshAddress;
    QString charset;
    QString dcTitle, dcTheme, dcDescription, dcPageType, dcFormat, dcSource, dcLanguage;
    QString dcDate = QStringLiteral("yyyy-mm-dd");
    QString dcRelation, dcCreator, dcPublisher, dcContributors, dcRights;
};
// The meta lines joined by CR LF, without a final line break; empty when no
// field is filled.
QString BuildMetaTags(const MetaDesign &meta, bool xhtml);

// Inserts the meta lines in place of the selection; an empty text changes
// nothing, the selection included.
void InsertMetaTags(EditorBuffer &editor, const QString &text);

// The built-in lists of the meta-tag generator.
std::span<const char16_t *const> MetaAudiences();
std::span<const char16_t *const> MetaPageTypes();
std::span<const char16_t *const> MetaRobots();
std::span<const char16_t *const> MetaCharsets();
std::span<const char16_t *const> DublinCoreTypes();
std::span<const char16_t *const> DublinCoreFormats();
std::span<const char16_t *const> MetaLanguages();

// The anchors of a page: the name or id of every a tag (any case), in order.
QStringList FindAnchors(const QString &text);

// The closing tag for what was typed into "Neuer Tag": its name only.
QString NewTagClosing(const QString &typed);

// Replaces the selection with `text` as it stands, in the document's line ends;
// the caret ends after it.
void InsertAssistantText(EditorBuffer &editor, const QString &text);
