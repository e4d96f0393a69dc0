/*
 * Routes every message box and question through one replaceable service. A process-wide pointer
 * starts at a console fallback that prints to standard error. install swaps in another
 * implementation and hands back the previous one, and the three show helpers send a single-Ok box
 * through whatever is installed at that moment.
 */
#include "common/dialogs.h"

#include <cstdio>

namespace {

// Until the window layer installs its service, messages go to standard error
// and every question takes its default answer.
class ConsoleDialogs final : public Dialogs
{
public:
    DlgButton message(const QString &caption, const QString &text, DlgIcon, DlgButtons buttons,
                      DlgButton defaultButton) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        // With no default named, the answer is the first of Ok, Yes, Cancel and No that is
        // offered, and Ok when none of them is.
        if (defaultButton != DlgButton::None)
            return defaultButton;
        for (DlgButton b : {DlgButton::Ok, DlgButton::Yes, DlgButton::Cancel, DlgButton::No})
            if (buttons.testFlag(b))
                return b;
        return DlgButton::Ok;
    }
    bool question(const QString &caption, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        return true;
    }
    QStringList fileDialog(const FileDialogRequest &) override { return {}; }
    bool input(const QString &, const QString &, QString &) override { return false; }
};

// Returns a reference to the pointer so that install can reassign it; both statics are created on
// first use.
Dialogs *&current()
{
    static ConsoleDialogs console;
    static Dialogs *d = &console;
    return d;
}

} // namespace

Dialogs &Dialogs::instance()
{
    return *current();
}

Dialogs *Dialogs::install(Dialogs *dialogs)
{
    Dialogs *previous = current();
    current() = dialogs;
    return previous;
}

void showInfo(const QString &text)
{
    Dialogs::instance().message(QStringLiteral("Tagloom"), text, DlgIcon::Information,
                                DlgButton::Ok);
}

void showError(const QString &text, const QString &caption)
{
    Dialogs::instance().message(caption, text, DlgIcon::Error, DlgButton::Ok);
}

void showWarning(const QString &text)
{
    Dialogs::instance().message(QStringLiteral("Tagloom"), text, DlgIcon::Warning, DlgButton::Ok);
}
