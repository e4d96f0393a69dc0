/* An EPS plugin (interface version 2): asks for the editor's name and puts it
 * in place of the selection. */
#include <tagloom_plugin.h>

#include <stdio.h>
#include <string.h>

static int asked;
static char name[128];
static char result[160];

TL_PLUGIN_EXPORT int32_t pluginInterfaceVersion(void) { return 2; }

TL_PLUGIN_EXPORT const char *pluginInfo(int32_t index)
{
    static const char *info[] = {"Editorname (Beispiel)", "1.0", "Tagloom", "", "", ""};
    return index >= 1 && index <= 6 ? info[index - 1] : NULL;
}

TL_PLUGIN_EXPORT int32_t pluginFrage(void)
{
    /* One question: 1, the editor's name. Then 0: no more. */
    return asked++ == 0 ? 1 : 0;
}

TL_PLUGIN_EXPORT void pluginAntwort(const char *text, int32_t number, int32_t error)
{
    (void)number;
    if (error == 0 && text)
        snprintf(name, sizeof name, "%s", text);
}

TL_PLUGIN_EXPORT const char *pluginStart(const char *text, int32_t selStart, int32_t selLength)
{
    (void)text; (void)selStart; (void)selLength;
    snprintf(result, sizeof result, "Geschrieben mit %s", name);
    return result;
}

TL_PLUGIN_EXPORT int32_t pluginRueckgabetyp(void) { return EPS_RESULT_REPLACE_SELECTION; }
