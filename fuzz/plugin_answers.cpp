// What plugins hand back: their names and infos, the result of Execute with its
// mode, and the data of the calls a Weaverslave plugin makes. A small plugin
// (answerplugin.c) returns the texts of the input; the input is a mode byte, a
// command byte, then name, result, call data and document, separated by NULs
// (a missing part is a null text). Text that is not UTF-8 is refused; text
// that is arrives whole; every answer to a call starts with "00" or "03".
#include "common/cp1252.h"
#include "common/editorbuffer.h"
#include "common/error.h"
#include "extensions/pluginhost.h"

#include "fuzzcheck.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using SetAnswers = void (*)(const char *, const char *, int32_t);

MemoryBuffer *s_buffer = nullptr;

PluginHost &host()
{
    static PluginHost h(PluginEnvironment{
        [] { return static_cast<EditorBuffer *>(s_buffer); },
        [] { return QStringLiteral("/home/a/\"x\".html"); },
        [](const QString &) { return false; },
        [](const QString &) { return true; },
        [] { return QStringList{QStringLiteral("a\"b"), QString()}; },
        [] { return QStringList{QStringLiteral("/h/1.html")}; },
        [] { return QStringLiteral("/p/"); },
        [] { return QString(); },
        [] { return QStringLiteral("/doc"); },
        [] { return QStringList{QString(), QStringLiteral("/usr/bin/b")}; },
        nullptr});
    return h;
}

// The plugin stays loaded for the whole run, so its texts survive the host's
// unloading between inputs.
SetAnswers setAnswers()
{
    static void *handle = dlopen(ANSWER_PLUGIN, RTLD_NOW);
    static SetAnswers set = handle ? reinterpret_cast<SetAnswers>(dlsym(handle, "fuzz_set_answers"))
                                   : nullptr;
    FUZZ_CHECK(set);
    return set;
}

const char *ptr(const std::optional<QByteArray> &b) { return b ? b->constData() : nullptr; }

bool isUtf8(const std::optional<QByteArray> &b)
{
    return !b || Cp1252::decodeUtf8(*b).toUtf8() == *b;
}

QString decoded(const std::optional<QByteArray> &b) { return b ? Cp1252::decodeUtf8(*b) : QString(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int mode = data[0] % 4;
    const quint32 command = data[1] % 25;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2)).split('\0');
    auto part = [&](int i) {
        return i < parts.size() ? std::optional<QByteArray>(parts[i]) : std::nullopt;
    };
    const std::optional<QByteArray> name = part(0), result = part(1), callData = part(2);
    const LineEnd format = LineEnd(data[0] / 4 % 3);
    MemoryBuffer buffer(QString::fromUtf8(part(3).value_or(QByteArray())), format);
    const int length = buffer.length();
    buffer.setSelection(length ? data[0] % (length + 1) : 0, length ? data[1] % (length + 1) : 0);
    s_buffer = &buffer;

    PluginHost &h = host();
    setAnswers()(ptr(name), ptr(result), mode);
    h.UnloadPlugins();

    // A Tagloom plugin: its texts are copied, or the plugin is dropped.
    const bool loaded = h.LoadOwnPlugin(QStringLiteral(ANSWER_PLUGIN));
    FUZZ_CHECK(loaded == isUtf8(name));
    if (loaded) {
        const PluginEntry &e = h.entry(0);
        FUZZ_CHECK(e.record.Name == e.name.constData());
        if (name && !name->isEmpty())
            FUZZ_CHECK(e.name == *name && e.author == *name);
        const QString before = buffer.text();
        const int from = buffer.selectionStart(), to = buffer.selectionEnd();
        bool failed = false;
        try {
            h.RunPlugin(0);
        } catch (const TLError &) {
            failed = true;
        }
        FUZZ_CHECK(failed == !isUtf8(result));
        const QString replacement = convertLineEnds(decoded(result), format);
        if (failed || !result || mode == TL_MODE_NOTHING || mode == 3)
            FUZZ_CHECK(buffer.text() == before);
        else if (mode == TL_MODE_REPLACE_ALL)
            FUZZ_CHECK(buffer.text() == replacement);
        else
            FUZZ_CHECK(buffer.text() == before.left(from) + replacement + before.mid(to));
    }

    // A Weaverslave plugin and its calls.
    h.UnloadPlugins();
    if (!h.LoadWeaverslavePlugin(QStringLiteral(ANSWER_PLUGIN)))
        return 0;
    TLPluginRecord &record = const_cast<TLPluginRecord &>(h.entry(0).record);
    const char *answer = h.HostCallback(&record, command, ptr(callData));
    FUZZ_CHECK(answer == record.Answer);
    FUZZ_CHECK(std::strncmp(answer, "00", 2) == 0 || std::strncmp(answer, "03", 2) == 0);
    FUZZ_CHECK(Cp1252::isValidUtf8(QByteArrayView(answer)));
    if (command == 11 && std::strcmp(answer, "0000") == 0) {
        const char *whole = h.HostCallback(&record, 10, nullptr);
        FUZZ_CHECK(QByteArray(whole) == "00" + convertLineEnds(decoded(callData), LineEnd::CrLf).toUtf8());
    }
    TLPluginRecord stranger = record;
    FUZZ_CHECK(std::strcmp(h.HostCallback(&stranger, command, ptr(callData)), "03") == 0);

    const TEPS::Answer a = h.eps().AnswerQuestion(int(data[1]), TEPSPluginInfo{});
    FUZZ_CHECK(a.hasText || a.error != 0 || a.number != 0);
    s_buffer = nullptr;
    return 0;
}
