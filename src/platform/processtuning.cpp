#include "platform/processtuning.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
const char kTunable[] = "glibc.malloc.hugetlb=1";
const char kMarker[] = "TAGLOOM_HEAP_TUNED";
} // namespace

void UseHugePagesForTheHeap(char **argv)
{
    if (const char *marker = std::getenv(kMarker)) {
        // This is the restarted process: the tunable is in force; take it and the
        // marker out of what child processes see.
        const std::string previous = marker;
        if (previous == "-")
            unsetenv("GLIBC_TUNABLES");
        else
            setenv("GLIBC_TUNABLES", previous.c_str(), 1);
        unsetenv(kMarker);
        return;
    }
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
        return; // the user chose already
    std::string value = tunables && *tunables ? std::string(tunables) + ":" + kTunable : kTunable;
    setenv(kMarker, tunables ? tunables : "-", 1);
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    execv("/proc/self/exe", argv);
    // The restart failed: go on as we are.
    unsetenv(kMarker);
    if (tunables)
        setenv("GLIBC_TUNABLES", tunables, 1);
    else
        unsetenv("GLIBC_TUNABLES");
}
