/* An EPS plugin for the tests; the environment steers it at run time. */
#include <tagloom_plugin.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Collects the answers that pluginAntwort reports, each as "text|number|error;", and is cleared
   when pluginFrage starts a new round of questions. It is a static buffer, so the log outlives
   each call. */
static char log_[65536];
/* Static so that the pointer returned from pluginStart stays valid after the call; each call
   overwrites it. It is larger than log_, so the whole log plus the "{start,length}" suffix fits. */
static char result[70000];

/* Reports the interface version that was fixed at build time, so one source can build plugins for
   different interface versions. */
TL_PLUGIN_EXPORT int32_t pluginInterfaceVersion(void) { return VERSION; }

#ifdef WITH_INFO
/* Indexes run from 1 to 6 and map to info[0]..info[5]; index 0, negative indexes and indexes above
   6 give NULL. */
TL_PLUGIN_EXPORT const char *pluginInfo(int32_t index)
{
    static const char *info[] = {"EPS Test", "2.0", "Eva", "(c) Eva", "https://example.org/eps",
                                 "eva@example.org"};
    return index >= 1 && index <= 6 ? info[index - 1] : NULL;
}
#endif

/* The environment is checked in a fixed order: TL_EPS_NULL makes the call return nothing,
   TL_EPS_RAW returns the variable's own string, and TL_EPS_LOG returns the answer log with the
   selection appended. Otherwise the text is wrapped in angle brackets, so "q" gives "<q>". */
TL_PLUGIN_EXPORT const char *pluginStart(const char *text, int32_t selStart, int32_t selLength)
{
    if (getenv("TL_EPS_NULL"))
        return NULL;
    if (getenv("TL_EPS_RAW"))
        return getenv("TL_EPS_RAW");
    if (getenv("TL_EPS_LOG")) {
        snprintf(result, sizeof result, "%s{%d,%d}", log_, (int)selStart, (int)selLength);
        return result;
    }
    snprintf(result, sizeof result, "<%s>", getenv("TL_EPS_TEXT") ? getenv("TL_EPS_TEXT") : text);
    return result;
}

/* Any text in TL_EPS_RETURN goes through atoi, so text that is not a number gives 0; an unset
   variable gives 1. */
TL_PLUGIN_EXPORT int32_t pluginRueckgabetyp(void)
{
    const char *r = getenv("TL_EPS_RETURN");
    return r ? atoi(r) : 1;
}

#if VERSION == 2
#ifndef NO_QUESTIONS
static char questions[256];
/* Points into questions at the next number to hand out; NULL means no round is running. */
static char *next;

/* TL_EPS_QUESTIONS: "1,2,255" asks these in turn; TL_EPS_ENDLESS never stops. */
TL_PLUGIN_EXPORT int32_t pluginFrage(void)
{
    if (getenv("TL_EPS_ENDLESS"))
        return 1;
    /* The first call of a round copies the list once and empties the answer log, so later changes
       to the variable affect only the next round. */
    if (!next) {
        const char *q = getenv("TL_EPS_QUESTIONS");
        snprintf(questions, sizeof questions, "%s", q ? q : "");
        next = questions;
        log_[0] = 0;
    }
    /* At the end of the list the call returns 0 and resets next, so the following call rereads the
       variable. With "1,2,255" the calls return 1, 2, 255, then 0. */
    if (!*next) {
        next = NULL;
        return 0;
    }
    int n = atoi(next);
    char *comma = strchr(next, ',');
    /* After the last number there is no comma, so next moves onto the terminator and the following
       call ends the round. */
    next = comma ? comma + 1 : next + strlen(next);
    return n;
}

TL_PLUGIN_EXPORT void pluginAntwort(const char *text, int32_t number, int32_t error)
{
    size_t used = strlen(log_);
    snprintf(log_ + used, sizeof log_ - used, "%s|%d|%d;", text ? text : "(null)", (int)number, (int)error);
}
#endif

/* An unset variable gives 0, and so does text that is not a number. */
static int32_t fromEnv(const char *name)
{
    const char *v = getenv(name);
    return v ? atoi(v) : 0;
}
TL_PLUGIN_EXPORT int32_t pluginHilfe(void) { return fromEnv("TL_EPS_HELP"); }
TL_PLUGIN_EXPORT int32_t pluginKonfig(void) { return fromEnv("TL_EPS_CONFIG"); }
TL_PLUGIN_EXPORT int32_t pluginUninstall(void) { return fromEnv("TL_EPS_UNINSTALL"); }
#endif
