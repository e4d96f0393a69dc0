// The user's objects: a description file (INI, values in single quotes) and its
// text, separated by a NUL byte in the input. Any pair reads; an object that
// loaded, written back or added under its own name, reads back the same.
#include "common/dialogs.h"
#include "preferences/userobjects.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every operation here should succeed: a message is a finding. Replacing an
// object is always agreed to.
class NoMessages : public Dialogs
{
public:
    DlgButton message(const QString &, const QString &text, DlgIcon, DlgButtons, DlgButton) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        std::abort();
    }
    bool question(const QString &, const QString &) override { return true; }
    QStringList fileDialog(const FileDialogRequest &) override { return {}; }
    bool input(const QString &, const QString &, QString &) override { return false; }
};

QString emptyFolder(const QString &name)
{
    const QString folder = FuzzScratch(name);
    QDir dir(folder);
    dir.removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

bool sameDescription(const TUserObject &a, const TUserObject &b)
{
    return a.Name == b.Name && a.Description == b.Description && a.Icon == b.Icon;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static NoMessages dialogs;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QString folder = emptyFolder(QStringLiteral("objects"));
    FUZZ_CHECK(FuzzWrite(folder + QStringLiteral("/o.obj"), bytes.left(nul < 0 ? bytes.size() : nul)));
    FUZZ_CHECK(FuzzWrite(folder + QStringLiteral("/o.tlo"), nul < 0 ? QByteArray() : bytes.mid(nul + 1)));

    const QList<TUserObject> objects = ReadUserObjects(folder);
    FUZZ_CHECK(objects.size() == 1);
    TUserObject loaded;
    QString text;
    FUZZ_CHECK(LoadUserObject(objects[0], loaded, text, dialogs));

    FUZZ_CHECK(UpdateUserObject(objects[0], loaded, text, dialogs));
    const QList<TUserObject> updated = ReadUserObjects(folder);
    FUZZ_CHECK(updated.size() == 1);
    TUserObject reread;
    QString rereadText;
    FUZZ_CHECK(LoadUserObject(updated[0], reread, rereadText, dialogs));
    FUZZ_CHECK(sameDescription(reread, loaded));
    FUZZ_CHECK(rereadText == text);

    const QString base = UserObjectFileBase(loaded.Name);
    FUZZ_CHECK(!base.contains(u'/') && !base.startsWith(u'.'));
    if (base.isEmpty())
        return 0;
    const QString other = emptyFolder(QStringLiteral("added"));
    FUZZ_CHECK(AddUserObject(other, loaded, text, dialogs));
    const QList<TUserObject> added = ReadUserObjects(other);
    FUZZ_CHECK(added.size() == 1);
    FUZZ_CHECK(sameDescription(added[0], loaded));
    return 0;
}
