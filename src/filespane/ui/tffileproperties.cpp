/*
 * Shows a read-only properties dialog for one file or folder: name, type, location, size or entry
 * count, times, owner and permissions. Each value sits in a selectable label with an object name.
 * The two static helpers format permissions and sizes. The constructor reads the path once when it
 * builds the form, so the dialog does not follow later changes.
 */
#include "filespane/ui/tffileproperties.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

// Returns nine characters in owner, group, other order, each as r, w, x or "-"; for example
// "rw-r--r--".
QString Tffileproperties::permissionText(const QString &path)
{
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    const std::pair<QFileDevice::Permission, char16_t> bits[] = {
        {QFileDevice::ReadOwner, u'r'}, {QFileDevice::WriteOwner, u'w'}, {QFileDevice::ExeOwner, u'x'},
        {QFileDevice::ReadGroup, u'r'}, {QFileDevice::WriteGroup, u'w'}, {QFileDevice::ExeGroup, u'x'},
        {QFileDevice::ReadOther, u'r'}, {QFileDevice::WriteOther, u'w'}, {QFileDevice::ExeOther, u'x'}};
    QString text;
    for (const auto &[bit, ch] : bits)
        text += (p & bit) ? QChar(ch) : QChar(u'-');
    return text;
}

// Uses German number formatting. Below 1024 only the exact count is shown; from 1024 on, a size
// rounded to one decimal in 1024 units comes first, followed by the exact count in parentheses,
// for example 2.048 Bytes.
QString Tffileproperties::sizeText(qint64 bytes)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString exact = german.toString(bytes) + QStringLiteral(" Bytes");
    if (bytes < 1024)
        return exact;
    return german.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat) + u" (" + exact + u')';
}

Tffileproperties::Tffileproperties(const QString &path, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tffileproperties"));
    const QFileInfo info(path);
    setWindowTitle(QStringLiteral("Eigenschaften von ") + info.fileName());
    const QLocale german(QLocale::German, QLocale::Germany);
    // A time that is not valid, such as a birth time the file system does not record, shows as
    // "unbekannt".
    auto time = [&german](const QDateTime &t) {
        return t.isValid() ? german.toString(t.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                           : QStringLiteral("unbekannt");
    };

    auto *form = new QFormLayout;
    auto row = [this, form](const char *name, const QString &label, const QString &value) {
        auto *l = new QLabel(value, this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, l);
    };
    // fileName is empty for a path that ends in a separator or for a root, so the path itself is
    // shown instead.
    row("lname", QStringLiteral("Name:"), info.fileName().isEmpty() ? path : info.fileName());
    // The link test comes first because isDir is also true for a link that points to a folder.
    row("ltype", QStringLiteral("Typ:"), info.isSymLink() ? QStringLiteral("Verknüpfung")
                                         : info.isDir() ? QStringLiteral("Ordner")
                                                        : QStringLiteral("Datei"));
    row("lfolder", QStringLiteral("Ort:"), info.absolutePath());
    if (info.isDir()) {
        // Only the folder's own entries: a deep walk could take long.
        int entries = 0;
        // Counts hidden and system entries but not "." and "..", and does not descend into
        // sub-folders.
        QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            ++entries;
        }
        row("lsize", QStringLiteral("Inhalt:"), QStringLiteral("%1 Einträge").arg(entries));
    } else {
        row("lsize", QStringLiteral("Größe:"), sizeText(info.size()));
    }
    row("lcreated", QStringLiteral("Erstellt:"), time(info.birthTime()));
    row("lmodified", QStringLiteral("Geändert:"), time(info.lastModified()));
    row("lread", QStringLiteral("Letzter Zugriff:"), time(info.lastRead()));
    row("lowner", QStringLiteral("Besitzer:"), info.owner() + u" / " + info.group());
    row("lpermissions", QStringLiteral("Rechte:"), permissionText(path));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}
