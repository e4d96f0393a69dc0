#pragma once

#include <QWebEngineView>

// One embedded browser of the internal preview. It reports what the preview's
// controls follow: an address about to load, whether back, forward and stop
// apply, the status text and the page title.
class TPreviewBrowser : public QWebEngineView
{
    Q_OBJECT
public:
    explicit TPreviewBrowser(QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool canGoBack() const;
    bool canGoForward() const;
    // Loads a local file (never the text itself: large pages fail that way).
    void navigateToFile(const QString &path);
    void navigate(const QString &address);
    // The vertical scroll position in pixels, asynchronously answered.
    void scrollPosition(const std::function<void(int)> &answer);
    void setScrollPosition(int y);

    // WebEngine needs its helper process; without it nothing can be shown.
    static bool canStart();

Q_SIGNALS:
    void beforeNavigate(const QString &address);
    void commandStateChanged();
    void statusText(const QString &text);
    void navigateComplete();

private:
    bool m_busy = false;
};
