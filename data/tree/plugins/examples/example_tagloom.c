/* A Tagloom plugin: wraps the selection in <strong> ... </strong>. */
#include <tagloom_plugin.h>

#include <stdlib.h>
#include <string.h>

/* Holds the last Execute result so the returned pointer stays valid for the host until the next
   call frees it. */
static char *result;

TL_PLUGIN_EXPORT const char *GetName(void) { return "Fett (Beispiel)"; }
TL_PLUGIN_EXPORT const char *GetAuthor(void) { return "Tagloom"; }
TL_PLUGIN_EXPORT const char *GetDescription(void) { return "Setzt die Markierung in <strong>."; }
TL_PLUGIN_EXPORT int32_t GetInterfaceVersion(void) { return 2; }

/* Byte offset of the character `chars` characters into the UTF-8 text. */
static size_t byteOffset(const char *text, int32_t chars)
{
    size_t i = 0;
    /* Stops at the terminating NUL, so a count past the end gives the text's byte length. */
    while (text[i] && chars > 0) {
        ++i;
        /* Skips UTF-8 continuation bytes (10xxxxxx): for "é" (C3 A9) and one character, i ends at
           2. */
        while ((text[i] & 0xC0) == 0x80)
            ++i;
        --chars;
    }
    return i;
}

TL_PLUGIN_EXPORT const char *Execute(const char *text, int32_t selStart, int32_t selLength, int32_t *mode)
{
    size_t from = byteOffset(text, selStart);
    /* The selection length is counted from the selection's start, not from the start of the text. */
    size_t to = from + byteOffset(text + from, selLength);
    free(result);
    /* sizeof on the literal counts both tags plus the NUL: 18 bytes beyond the selection. */
    result = malloc(to - from + sizeof "<strong></strong>");
    if (!result)
        return NULL;
    strcpy(result, "<strong>");
    /* 8 is the length of "<strong>", so the selection goes right after the opening tag. */
    memcpy(result + 8, text + from, to - from);
    strcpy(result + 8 + (to - from), "</strong>");
    *mode = TL_MODE_REPLACE_SELECTION;
    return result;
}
