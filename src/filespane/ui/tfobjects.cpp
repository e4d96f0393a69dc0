/*
 * Shows the "Objekte" gallery as tabs of icon lists and records which object was picked. The
 * constructor builds a standard tab from a fixed table, a project tab from the project's templates
 * when one is open, and a tab of the user's own objects read from objectsFolder; the label below
 * shows the descriptions of the user objects. okClick runs from the OK button or a double click on
 * any list. It turns the current item into a Choice: an enum value for the standard tab, a file
 * path otherwise. The caller reads chosen() after the dialog returns.
 */
#include "filespane/ui/tfobjects.h"

#include "common/dialogs.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

Tfobjects::Tfobjects(const QString &objectsFolder, const NewDocumentProject &project, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfobjects"));
    setWindowTitle(QStringLiteral("Objekte"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgobjects"));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("ldescription"));
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(36);

    m_standard = newPage(QStringLiteral("Standard"), "lvstandard");
    // The row order must match the Standard enum, because okClick casts the row number straight to
    // it. For example, row 2, "Leere Seite", becomes EmptyPage.
    const std::pair<const char16_t *, QStyle::StandardPixmap> standard[] = {
        {u"Konvertierung ASCII", QStyle::SP_FileIcon},
        {u"Konvertierung RichText", QStyle::SP_FileIcon},
        {u"Leere Seite", QStyle::SP_FileIcon},
        {u"PHP", QStyle::SP_FileIcon},
        {u"Projekt", QStyle::SP_DirIcon},
        {u"Seitenassistent", QStyle::SP_FileDialogDetailedView},
        {u"XML Gerüst", QStyle::SP_FileIcon},
    };
    for (const auto &[caption, icon] : standard)
        new QListWidgetItem(style()->standardIcon(icon), QString::fromUtf16(caption), m_standard);

    if (project.open) {
        m_project = newPage(QStringLiteral("Projekt: ") + project.name, "lvproject");
        QFileIconProvider icons;
        for (const TUserObject &o : ProjectTemplateObjects(project.templates, project.folder)) {
            auto *item = new QListWidgetItem(icons.icon(QFileInfo(o.FileName)), o.Name, m_project);
            // okClick reads the file from Qt::UserRole.
            item->setData(Qt::UserRole, o.FileName);
        }
    }

    m_user = newPage(QStringLiteral("Eigene Objekte"), "lvuser");
    // Each user item keeps its file in Qt::UserRole and its description in Qt::UserRole + 1, which
    // showDescription reads.
    m_userObjects = ReadUserObjects(objectsFolder);
    for (int i = 0; i < m_userObjects.size(); ++i) {
        const TUserObject &o = m_userObjects[i];
        // A missing or unreadable icon file gives an empty picture.
        const QIcon icon = o.Icon.isEmpty() ? style()->standardIcon(QStyle::SP_FileIcon)
                                            : QIcon(UserObjectIconPath(objectsFolder, o.Icon));
        auto *item = new QListWidgetItem(icon, o.Name, m_user);
        item->setData(Qt::UserRole, o.FileName);
        item->setData(Qt::UserRole + 1, o.Description);
        item->setToolTip(o.Description);
    }
    auto showDescription = [this] {
        // Only the user's own objects carry a description.
        if (m_pages->currentWidget() != m_user) {
            m_description->clear();
            return;
        }
        // No current item leaves the label empty.
        QListWidgetItem *item = m_user->currentItem();
        m_description->setText(item ? item->data(Qt::UserRole + 1).toString() : QString());
    };
    connect(m_user, &QListWidget::currentItemChanged, this, showDescription);
    connect(m_pages, &QTabWidget::currentChanged, this, [this, showDescription](int) {
        auto *list = qobject_cast<QListWidget *>(m_pages->currentWidget());
        // The first time the user tab is shown without a current item, its first row becomes
        // current, so a description appears at once.
        if (list == m_user && m_user->count() > 0 && !m_user->currentItem())
            m_user->setCurrentRow(0);
        if (list == m_user)
            showDescription();
        else
            m_description->clear();
    });
    // Selects the first row of each nonempty list. m_project stays null when no project is open,
    // hence the null test.
    for (QListWidget *list : {m_standard, m_project, m_user})
        if (list && list->count() > 0)
            list->setCurrentRow(0);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    ok->setObjectName(QStringLiteral("bok"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bcancel"));
    connect(ok, &QPushButton::clicked, this, &Tfobjects::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_description);
    layout->addWidget(buttons);
    resize(480, 360);
}

QListWidget *Tfobjects::newPage(const QString &caption, const char *name)
{
    auto *list = new QListWidget(m_pages);
    list->setObjectName(QLatin1String(name));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    list->setGridSize(QSize(110, 72));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    // A double click acts like OK on every page.
    connect(list, &QListWidget::itemDoubleClicked, this, &Tfobjects::okClick);
    m_pages->addTab(list, caption);
    return list;
}

void Tfobjects::okClick()
{
    auto *list = qobject_cast<QListWidget *>(m_pages->currentWidget());
    QListWidgetItem *item = list ? list->currentItem() : nullptr;
    // A current item that is not selected counts as no choice. The message appears and the dialog
    // stays open.
    if (!item || !item->isSelected()) {
        Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Sie müssen ein Objekt auswählen, das erstellt werden soll"),
                                    DlgIcon::Information, DlgButton::Ok);
        return;
    }
    Choice c;
    // Only the standard tab yields an enum value. Project and user items yield the stored file
    // path.
    if (list == m_standard)
        c.standard = Standard(list->row(item));
    else
        c.file = item->data(Qt::UserRole).toString();
    // m_chosen is set only here, so after "Abbrechen" chosen() stays empty.
    m_chosen = c;
    accept();
}
