/* A Tagloom plugin for the tests; the exports it has are chosen at build time. */
#include <tagloom_plugin.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef WITH_NAME
TL_PLUGIN_EXPORT const char *GetName(void) { return "Großschreiber"; }
#endif

#ifdef WITH_INFO
TL_PLUGIN_EXPORT const char *GetAuthor(void)
{
#ifdef BAD_TEXT
    return "\xff\xfe";
#else
    return "Anna Autor";
#endif
}
TL_PLUGIN_EXPORT const char *GetWeb(void) { return "https://example.org/plugin"; }
TL_PLUGIN_EXPORT const char *GetDescription(void) { return "Macht alles anders"; }
#endif

#ifdef VERSION
TL_PLUGIN_EXPORT int32_t GetInterfaceVersion(void) { return VERSION; }
#endif

#ifdef WITH_ICON
TL_PLUGIN_EXPORT const char *GetIcon(void) { return "icon.png"; }
TL_PLUGIN_EXPORT int32_t GetShortCut(void) { return 0x4000 | 'K'; }
#endif

#ifdef WITH_EXECUTE
static char result[65536];

/* TL_OWN_MODE picks the mode; mode 1 wraps the whole text in [ ], mode 2
 * answers the positions it got; TL_OWN_NULL returns nothing, TL_OWN_TEXT
 * that text. */
TL_PLUGIN_EXPORT const char *Execute(const char *text, int32_t selStart, int32_t selLength, int32_t *mode)
{
    const char *m = getenv("TL_OWN_MODE");
    *mode = m ? atoi(m) : 2;
    if (getenv("TL_OWN_NULL"))
        return NULL;
    if (getenv("TL_OWN_TEXT"))
        return getenv("TL_OWN_TEXT");
    if (*mode == TL_MODE_REPLACE_ALL)
        snprintf(result, sizeof result, "[%s]", text);
    else
        snprintf(result, sizeof result, "{%d,%d}", (int)selStart, (int)selLength);
    return result;
}
#endif

TL_PLUGIN_EXPORT void About(void)
{
    const char *file = getenv("TL_ABOUT_FILE");
    if (file) {
        FILE *f = fopen(file, "w");
        if (f) {
            fputs("about", f);
            fclose(f);
        }
    }
}
