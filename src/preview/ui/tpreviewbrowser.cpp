/*
 * Wraps a web view so the preview's controls can follow it. A custom page announces each
 * main-frame navigation before it loads. Load start and finish set a busy flag and signal that
 * back, forward and stop may have changed; hovered links become status text. The scroll position
 * is read and set by running JavaScript in the page, so reading answers later through a callback.
 * canStart lets callers check beforehand that the engine's helper executable exists.
 */
#include "preview/ui/tpreviewbrowser.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QWebEngineHistory>
#include <QWebEnginePage>

namespace {

class PreviewPage : public QWebEnginePage
{
public:
    PreviewPage(TPreviewBrowser *browser) : QWebEnginePage(browser), m_browser(browser) {}

protected:
    // Every request is allowed to proceed; only main-frame requests are announced, so frames
    // inside a page never show up as the previewed address.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame)
            Q_EMIT m_browser->beforeNavigate(url.toString(QUrl::FullyEncoded));
        return true;
    }

private:
    TPreviewBrowser *m_browser;
};

} // namespace

TPreviewBrowser::TPreviewBrowser(QWidget *parent)
    : QWebEngineView(parent)
{
    // The page must be set before connecting to page() signals, or linkHovered would be tied to
    // the default page that setPage replaces.
    setPage(new PreviewPage(this));
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        m_busy = true;
        Q_EMIT commandStateChanged();
    });
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        m_busy = false;
        Q_EMIT commandStateChanged();
        Q_EMIT navigateComplete();
    });
    connect(this, &QWebEngineView::urlChanged, this, [this] { Q_EMIT commandStateChanged(); });
    connect(page(), &QWebEnginePage::linkHovered, this, &TPreviewBrowser::statusText);
}

bool TPreviewBrowser::canGoBack() const
{
    return history()->canGoBack();
}

bool TPreviewBrowser::canGoForward() const
{
    return history()->canGoForward();
}

void TPreviewBrowser::navigateToFile(const QString &path)
{
    setUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void TPreviewBrowser::navigate(const QString &address)
{
    setUrl(QUrl::fromUserInput(address));
}

void TPreviewBrowser::scrollPosition(const std::function<void(int)> &answer)
{
    // The callback runs later, once the page has answered; a result that is not a number turns
    // into 0 through toInt.
    page()->runJavaScript(QStringLiteral("window.scrollY"), [answer](const QVariant &v) {
        answer(v.toInt());
    });
}

void TPreviewBrowser::setScrollPosition(int y)
{
    page()->runJavaScript(QStringLiteral("window.scrollTo(0, %1)").arg(y));
}

// Any non-empty value of this variable disables the preview. A set helper path replaces the
// default location under Qt's library executables folder.
bool TPreviewBrowser::canStart()
{
    if (!qEnvironmentVariableIsEmpty("TAGLOOM_NO_WEBENGINE"))
        return false;
    const QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!helper.isEmpty())
        return QFileInfo(helper).isExecutable();
    return QFileInfo(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)
                     + QStringLiteral("/QtWebEngineProcess")).isExecutable();
}
