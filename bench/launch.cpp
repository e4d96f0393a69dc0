// The program as a user starts it, until its main window is mapped on the
// display: a new process each run, with the settings of an earlier start in
// place (no first-run questions), timed from the start of the process to the
// X server's map notification of the main window (not the splash).
//   xvfb-run -a bench_launch [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return a;
}

class Display
{
public:
    Display()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_type = atom(m_c, "_NET_WM_WINDOW_TYPE");
        m_normal = atom(m_c, "_NET_WM_WINDOW_TYPE_NORMAL");
        // Without a window manager every top-level window is a child of the
        // root, and the root reports when one is mapped.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
    }
    ~Display() { xcb_disconnect(m_c); }
    bool ok() const { return !xcb_connection_has_error(m_c); }

    // Waits for the next normal top-level window (not a splash or a dialog)
    // to be mapped; false after `timeoutMs`.
    bool waitForMainWindow(int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_c);
            if (!event) {
                QThread::usleep(500);
                continue;
            }
            bool found = false;
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                found = !map->override_redirect && isNormal(map->window);
            }
            free(event);
            if (found)
                return true;
        }
        return false;
    }

private:
    bool isNormal(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_type, XCB_ATOM_ATOM, 0, 16), nullptr);
        if (!reply)
            return false;
        const auto *types = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        const bool normal = std::find(types, types + n, m_normal) != types + n;
        free(reply);
        return normal;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    xcb_atom_t m_normal = XCB_ATOM_NONE;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    Display display;
    if (!display.ok()) {
        std::fprintf(stderr, "no X display (run under xvfb-run -a)\n");
        return 2;
    }
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGLOOM_REGISTRY"), home.path() + QStringLiteral("/registry"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // One start per run: the timed part ends when the main window is mapped.
    auto start = [&](int run, qint64 *mappedMs) {
        QTemporaryDir runtime; // a fresh instance lock each time
        QProcessEnvironment e = env;
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess program;
        program.setProcessEnvironment(e);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        program.start(QStringLiteral(TAGLOOM_BIN), {});
        const bool mapped = display.waitForMainWindow(30000);
        *mappedMs = t.elapsed();
        program.terminate();
        if (!program.waitForFinished(5000)) {
            program.kill();
            program.waitForFinished();
        }
        if (!mapped)
            std::fprintf(stderr, "run %d: no main window within 30 s\n", run);
        return mapped;
    };

    qint64 ms = 0;
    // The first start writes the settings; it is not timed.
    start(0, &ms);
    std::vector<qint64> times;
    for (int run = 1; run <= runs; ++run) {
        if (!start(run, &ms))
            return 1;
        times.push_back(ms);
        std::printf("run %d: main window mapped after %lld ms\n", run, static_cast<long long>(ms));
        std::fflush(stdout);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %lld ms, best %lld ms, worst %lld ms (%d runs)\n",
                static_cast<long long>(times[times.size() / 2]),
                static_cast<long long>(times.front()), static_cast<long long>(times.back()), runs);
    return 0;
}
