/* A plugin that answers with whatever the plugin answers target sets: its
 * name and its result text, and the mode its Execute reports. */
#include <tagloom_plugin.h>

static const char *s_name;
static const char *s_result;
static int32_t s_mode;

TL_PLUGIN_EXPORT void fuzz_set_answers(const char *name, const char *result, int32_t mode)
{
    s_name = name;
    s_result = result;
    s_mode = mode;
}

TL_PLUGIN_EXPORT const char *GetName(void) { return s_name; }
TL_PLUGIN_EXPORT const char *GetAuthor(void) { return s_name; }
TL_PLUGIN_EXPORT const char *GetWeb(void) { return s_name; }
TL_PLUGIN_EXPORT const char *GetDescription(void) { return s_name; }
TL_PLUGIN_EXPORT int32_t GetInterfaceVersion(void) { return 2; }
TL_PLUGIN_EXPORT int32_t GetShortCut(void) { return s_mode; }
TL_PLUGIN_EXPORT const char *GetIcon(void) { return s_name; }

TL_PLUGIN_EXPORT const char *Execute(const char *text, int32_t selStart, int32_t selLength,
                                     int32_t *mode)
{
    (void)text;
    (void)selStart;
    (void)selLength;
    *mode = s_mode;
    return s_result;
}

TL_PLUGIN_EXPORT const char *pluginInfo(int32_t index)
{
    return index == 0 ? s_name : s_result;
}
