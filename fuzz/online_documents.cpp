// The news and update documents fetched from the server. Any body parses or is
// refused without a crash; at most the promised number of news come out, and an
// address that counts as a web address opens as http or https with a host.
#include "online/onlinechecks.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

namespace {

void checkAddress(const QString &address)
{
    if (!IsWebAddress(address))
        return;
    // As the news window and the update check open it.
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme();
    FUZZ_CHECK(url.isValid());
    FUZZ_CHECK(scheme == u"http" || scheme == u"https");
    FUZZ_CHECK(!url.host().isEmpty());
    FUZZ_CHECK(!url.isLocalFile());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<QList<NewsItem>> news = ParseNews(body)) {
        FUZZ_CHECK(news->size() <= kMaxNewsItems);
        for (const NewsItem &item : *news)
            checkAddress(item.address);
    }
    if (const std::optional<UpdateInfo> update = ParseUpdate(body))
        checkAddress(update->address);
    checkAddress(QString::fromUtf8(body));
    return 0;
}
