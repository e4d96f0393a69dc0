/*
 * Allocates an uninitialised array and, from 8 MB up, advises huge pages over the 2 MB-aligned
 * span that lies wholly inside it.
 */
#include "common/largebuffer.h"

#include <cstdint>

#include <sys/mman.h>

QByteArray LargeByteBuffer(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    if (size >= qsizetype(4 * huge)) {
        const auto at = reinterpret_cast<std::uintptr_t>(out.data());
        // Start rounds up and end rounds down, so only whole 2 MB pages inside the buffer are
        // advised.
        const std::uintptr_t begin = (at + huge - 1) & ~(huge - 1);
        const std::uintptr_t end = (at + std::uintptr_t(size)) & ~(huge - 1);
        // Only advice: where the kernel has none to give, small pages serve.
        if (end > begin)
            madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    }
#endif
    return out;
}
