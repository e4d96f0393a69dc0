/* A Weaverslave plugin for the tests. */
#include <tagloom_plugin.h>

#include <stdio.h>
#include <string.h>

#ifdef WITH_INFO
TL_PLUGIN_EXPORT const char *pluginInfo(int32_t index)
{
#ifdef NULL_INFO
    (void)index;
    return NULL;
#else
    static const char *info[] = {"Webweber", "info", "1.2", "Beschreibung", "GPL", "(c) Weber"};
    return index >= 0 && index < 6 ? info[index] : NULL;
#endif
}
#endif

#ifdef WITH_START
static char text[65536];

/* Asks for the text and the editor's name, tries a record that is not its
 * own, and writes what it learnt back as the whole text. */
TL_PLUGIN_EXPORT void Start_Plugin(void *window, TLPluginRecord *record, TLHostCallback callback)
{
    char name[64], stranger[64];
    TLPluginRecord fake = *record;
    (void)window;
    snprintf(name, sizeof name, "%s", callback(record, 12, NULL));
    snprintf(stranger, sizeof stranger, "%s", callback(&fake, 12, NULL));
    snprintf(text, sizeof text, "WS:%s:%s:%s:%s", record->Name, name, stranger, callback(record, 10, NULL));
    callback(record, 11, text);
}
#endif
