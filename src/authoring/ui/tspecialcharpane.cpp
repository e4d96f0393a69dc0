/*
 * Builds the special-character pane and connects the entity grid to it: hovering a cell shows its
 * hint in the status bar, and executing an entry builds the insert text from the entity's four
 * fields and the Unicode toggle and hands it to onInsertEntity. LoadSpecialCharacters replaces the
 * held ini file, fills the group list and shows the first group. Choosing a group later reloads
 * the grid from that same file, so m_file has to stay alive as long as the pane does.
 */
#include "authoring/ui/tspecialcharpane.h"

#include "authoring/specialchars.h"
#include "authoring/ui/tentityviewer.h"
#include "common/inifile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TSpecialCharPane::TSpecialCharPane(QWidget *parent)
    : QWidget(parent)
    , m_file(std::make_unique<IniFile>())
{
    sbEntitiesUnicode = new QToolButton(this);
    sbEntitiesUnicode->setObjectName(QStringLiteral("sbEntitiesUnicode"));
    sbEntitiesUnicode->setCheckable(true);
    sbEntitiesUnicode->setAutoRaise(true);
    // The doubled ampersand shows a literal "&" instead of marking a shortcut, so the caption
    // reads "&#".
    sbEntitiesUnicode->setText(QStringLiteral("&&#"));
    sbEntitiesUnicode->setToolTip(QString::fromUtf16(kEntitiesUnicodeHint));

    cbSpecCharGroups = new QComboBox(this);
    cbSpecCharGroups->setObjectName(QStringLiteral("cbSpecCharGroups"));
    cbSpecCharGroups->setEditable(false);

    EntityViewer = new TEntityViewer(this);
    EntityViewer->setObjectName(QStringLiteral("EntityViewer"));
    EntityViewer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    stbrEntityViewer = new QStatusBar(this);
    stbrEntityViewer->setObjectName(QStringLiteral("stbrEntityViewer"));
    stbrEntityViewer->setSizeGripEnabled(false);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(sbEntitiesUnicode);
    top->addWidget(cbSpecCharGroups, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(EntityViewer, 1);
    layout->addWidget(stbrEntityViewer);

    connect(cbSpecCharGroups, &QComboBox::currentIndexChanged, this,
            &TSpecialCharPane::cbSpecCharGroupsChange);
    EntityViewer->onHintEntity = [this](TEntityViewer *, const QString &hint) {
        // An empty hint, as when the mouse leaves the cells, clears the status line.
        if (hint.isEmpty())
            stbrEntityViewer->clearMessage();
        else
            stbrEntityViewer->showMessage(hint);
    };
    EntityViewer->onExecuteEntity = [this](TEntityViewer *, const QString &description,
                                           const QString &display, const QString &named,
                                           const QString &code) {
        // The toggle is read at the moment of insertion, so switching it changes only later
        // insertions.
        const QString text =
            EntityInsertText({description, display, named, code}, sbEntitiesUnicode->isChecked());
        if (onInsertEntity)
            onInsertEntity(text);
    };
}

TSpecialCharPane::~TSpecialCharPane() = default;

bool TSpecialCharPane::LoadSpecialCharacters(const QString &fileName)
{
    m_file = std::make_unique<IniFile>(fileName);
    // A file that fails to load is cleared, so a missing or unreadable file behaves like a file
    // without groups.
    if (!m_file->load())
        m_file->clear();
    const QStringList groups = SpecialCharGroups(*m_file);
    {
        // Blocked so that clearing and refilling do not call cbSpecCharGroupsChange with passing
        // indexes; the grid is filled once below.
        const QSignalBlocker blocker(cbSpecCharGroups);
        cbSpecCharGroups->clear();
        cbSpecCharGroups->addItems(groups);
    }
    if (groups.isEmpty()) {
        EntityViewer->SetEntities({});
        return false;
    }
    cbSpecCharGroups->setCurrentIndex(0);
    // Called directly because addItems into the empty list already made index 0 current, so
    // setCurrentIndex(0) emits no change.
    cbSpecCharGroupsChange(0);
    return true;
}

void TSpecialCharPane::cbSpecCharGroupsChange(int index)
{
    // -1 arrives when the list is emptied.
    if (index < 0)
        return;
    EntityViewer->SetEntities(SpecialCharGroupEntries(*m_file, cbSpecCharGroups->itemText(index)));
}
