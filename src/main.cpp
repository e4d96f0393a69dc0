#include "app/ui/qtdialogs.h"
#include "app/ui/tfmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom"));
    QtDialogs dialogs;
    Dialogs::install(&dialogs);

    Tfmain window;
    window.addEditor(QStringLiteral("Unbenannt1"));
    window.show();
    return app.exec();
}
