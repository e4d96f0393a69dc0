/* A Weaverslave-style plugin: appends a comment with the editor's name and the
 * number of open documents, using the host's answer service. */
#include <tagloom_plugin.h>

#include <stdio.h>
#include <string.h>

static char buffer[256];

TL_PLUGIN_EXPORT const char *pluginInfo(int32_t index)
{
    static const char *info[] = {"Stempel (Beispiel)", "", "1.0", "Fügt einen Kommentar ein.", "frei", ""};
    return index >= 0 && index < 6 ? info[index] : NULL;
}

TL_PLUGIN_EXPORT void Start_Plugin(void *window, TLPluginRecord *record, TLHostCallback host)
{
    char editor[64];
    (void)window;
    /* Every answer starts with two status digits: "00" is success. */
    snprintf(editor, sizeof editor, "%s", host(record, 12, NULL) + 2);
    const char *count = host(record, 5, NULL);
    if (strncmp(count, "00", 2) != 0)
        return;
    snprintf(buffer, sizeof buffer, "<!-- %s, %s Dokumente offen -->", editor, count + 2);
    host(record, 9, buffer);   /* replaces the selection */
}
