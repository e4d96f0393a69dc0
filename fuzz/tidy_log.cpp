// Tidy's answers: its log, the cleaned document's lines, and the configuration
// file written from the user's texts. Every log line that is not blank gives at
// most one message with a place that is not negative; a configuration text
// never starts a line of its own.
#include "checking/tidyconfig.h"
#include "checking/tidyrun.h"

#include "fuzzcheck.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    const QList<TidyMessage> messages = ParseTidyLog(text);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    qsizetype nonBlank = 0;
    for (const QString &line : lines)
        nonBlank += line.trimmed().isEmpty() ? 0 : 1;
    FUZZ_CHECK(messages.size() <= nonBlank);
    for (const TidyMessage &m : messages) {
        FUZZ_CHECK(m.line >= 0 && m.column >= 0);
        FUZZ_CHECK(!m.text.isEmpty() || !m.kind.isEmpty());
    }

    for (const bool keep : {false, true}) {
        const QString out = TidyOutputText(lines, QStringLiteral("\r\n"), keep);
        FUZZ_CHECK(out.size() <= text.size() + lines.size());
    }

    // The texts of the options dialog, separated by unit separators.
    TTidyConfig config;
    config.charencoding = size > 0 ? data[0] : 0;
    const QStringList fields = text.split(u'\x1f');
    config.doctype = fields.value(0);
    config.newblockleveltags = fields.value(1);
    config.newinlinetags = fields.value(2);
    config.newpretags = fields.value(3);
    config.newemptytags = fields.value(4);
    const QStringList configLines = TidyConfigLines(config);
    for (const QString &line : configLines)
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    return 0;
}
