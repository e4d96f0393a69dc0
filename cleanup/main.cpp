#include "regfile.h"
#include "registrycleanup.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

// Run at uninstall: removes what the editor entered into the registry, shows a
// small window meanwhile, and ends by itself without asking or reporting.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom - Uninstall"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tagloom - Uninstall"));

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(223, 38);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QLabel(QStringLiteral("Cleaning up registry...."), &window);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    layout->addWidget(panel);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    QCoreApplication::processEvents();
    window.repaint();

    try {
        runCleanup(RegistryFolder());
        RemoveDesktopIntegration();
    } catch (const std::exception &e) {
        // Nobody is there to answer; the uninstall goes on regardless.
        qWarning("cleanup: %s", e.what());
    }

    window.close();
    return 0;
}
