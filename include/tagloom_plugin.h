/*
 * tagloom_plugin.h: the contract between Tagloom and its plugins.
 *
 * A plugin is a shared object (.so) placed in one of the plugin folders of the
 * install tree:
 *
 *   plugins/tagloom/      Tagloom's own plugins       (exports: GetName ... Execute)
 *   plugins/weaverslave/  Weaverslave-style plugins   (exports: pluginInfo, Start_Plugin)
 *   plugins/eps/          EPS plugins                 (exports: pluginInterfaceVersion ...)
 *
 * The editor loads plugins by their absolute path from these folders only. Every
 * export is a plain C function; declare it with TL_PLUGIN_EXPORT. All exports are
 * optional unless stated below.
 *
 * Texts are zero-terminated UTF-8. A text a plugin returns must stay valid until
 * the plugin's next call; the editor copies it at once. A null text counts as
 * "nothing".
 *
 * Positions are character offsets (Unicode code points, counted from 0) into the
 * text handed over, in which every line break is CR LF and so counts as two.
 *
 * A plugin runs inside the editor's process, on its main thread. A crash inside
 * a plugin ends the editor, and unsaved work is lost.
 */
#ifndef TAGLOOM_PLUGIN_H
#define TAGLOOM_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TL_PLUGIN_EXPORT __attribute__((visibility("default")))

/* Kind of an entry of the plugin list. */
enum {
    TL_KIND_TAGLOOM = 0,
    TL_KIND_WEAVERSLAVE = 2
};

/*
 * The editor's record of one loaded Tagloom or Weaverslave plugin. A
 * Weaverslave plugin receives its record's address in Start_Plugin and hands it
 * back in every host call; it must not write to it. Every text belongs to the
 * editor and stays valid until the plugins are reloaded (Answer: until the next
 * host call of the same plugin).
 */
typedef struct TLPluginRecord {
    const char *Name;             /* menu caption */
    const char *Author;
    const char *Description;
    const char *Web;
    const char *Reserved;         /* always null */
    const char *SizeText;         /* file size, e.g. "12,50 KB" */
    int32_t InterfaceVersion;     /* Weaverslave: 3 */
    const char *FileName;         /* absolute path of the .so */
    const char *Bitmap;           /* GetIcon's picture file (interface 2 and above) */
    int32_t ShortCut;             /* GetShortCut, stored only */
    uint8_t Kind;                 /* TL_KIND_TAGLOOM or TL_KIND_WEAVERSLAVE */
    uint8_t Reserved2[3];
    void *Library;                /* the editor's handle of the loaded object */
    const char *Info1;            /* Weaverslave pluginInfo(1) */
    const char *Licence;          /* Weaverslave pluginInfo(4) */
    const char *Version;          /* Weaverslave pluginInfo(2) */
    const char *Copyright;        /* Weaverslave pluginInfo(5) */
    const char *Answer;           /* the editor's last answer to this plugin */
} TLPluginRecord;

/* The record's layout is part of the contract (LP64: 64-bit pointers). */
#ifdef __cplusplus
#define TL_STATIC_ASSERT static_assert
#else
#define TL_STATIC_ASSERT _Static_assert
#endif
TL_STATIC_ASSERT(sizeof(void *) == 8, "Tagloom plugins are 64-bit");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Name) == 0, "Name");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Author) == 8, "Author");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Description) == 16, "Description");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Web) == 24, "Web");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Reserved) == 32, "Reserved");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, SizeText) == 40, "SizeText");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, InterfaceVersion) == 48, "InterfaceVersion");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, FileName) == 56, "FileName");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Bitmap) == 64, "Bitmap");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, ShortCut) == 72, "ShortCut");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Kind) == 76, "Kind");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Reserved2) == 77, "Reserved2");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Library) == 80, "Library");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Info1) == 88, "Info1");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Licence) == 96, "Licence");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Version) == 104, "Version");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Copyright) == 112, "Copyright");
TL_STATIC_ASSERT(offsetof(TLPluginRecord, Answer) == 120, "Answer");
TL_STATIC_ASSERT(sizeof(TLPluginRecord) == 128, "record size");
#undef TL_STATIC_ASSERT

/*
 * The editor's answer service for Weaverslave plugins: the plugin's own record,
 * a command number and its data (may be null). The answer starts with "00"
 * (success) or "03" (failure, unknown command, unknown record, or a call from
 * another thread than the editor's main thread). It stays valid until the next
 * call for the same record. Commands:
 *   1 open the file named by data      2 new untitled document
 *   3 caret to line (decimal data)     4 file name of the active document
 *   5 number of open documents         6 selection start (counted from 1)
 *   7 selection length                 8 selected text
 *   9 replace the selection by data   10 whole text
 *  11 replace the whole text by data  12 editor name   13 editor version
 *  14 language  15 HTML documentation  16 nothing      17 Weaverslave folder
 *  18 project folder  19 file manager folder  20 open files  21 history
 *  22 browser paths
 * Lists (20 to 22) are items in double quotes, separated by commas; a double
 * quote inside an item is doubled.
 */
typedef const char *(*TLHostCallback)(TLPluginRecord *record, uint32_t command, const char *data);

/* ---- Tagloom plugins (plugins/tagloom) ---------------------------------- */

/* Result modes of Execute, written through its last argument. */
enum {
    TL_MODE_NOTHING = 0,
    TL_MODE_REPLACE_ALL = 1,       /* the result replaces the whole text */
    TL_MODE_REPLACE_SELECTION = 2  /* the result replaces the selection (or lands at the caret) */
};

typedef const char *(*TLGetName)(void);            /* menu caption; default: the file name */
typedef const char *(*TLGetAuthor)(void);
typedef const char *(*TLGetWeb)(void);
typedef const char *(*TLGetDescription)(void);
typedef int32_t (*TLGetInterfaceVersion)(void);    /* 1 or 2; above 1 the next two are asked */
typedef int32_t (*TLGetShortCut)(void);
typedef const char *(*TLGetIcon)(void);            /* picture file, absolute or beside the .so */
/* The whole text, the selection start and length; the mode starts as 0. */
typedef const char *(*TLExecute)(const char *text, int32_t selStart, int32_t selLength, int32_t *mode);
typedef void (*TLAbout)(void);

/* ---- Weaverslave plugins (plugins/weaverslave) -------------------------- */

/* 0 name, 1 info, 2 version, 3 description, 4 licence, 5 copyright. */
typedef const char *(*TLWsPluginInfo)(int32_t index);
/* mainWindow is an opaque handle of the editor's window. */
typedef void (*TLWsStartPlugin)(void *mainWindow, TLPluginRecord *record, TLHostCallback callback);

/* ---- EPS plugins (plugins/eps) ------------------------------------------ */

/* What the editor does with the text pluginStart returns (pluginRueckgabetyp). */
enum {
    EPS_RESULT_NOTHING = 0,
    EPS_RESULT_REPLACE_SELECTION = 1,
    EPS_RESULT_REPLACE_ALL = 2,
    EPS_RESULT_NEW_DOCUMENT = 3
};

typedef int32_t (*EPSInterfaceVersion)(void);      /* 1 or 2 (required) */
/* 1 name, 2 version, 3 author, 4 copyright, 5 web, 6 e-mail (version 2, required). */
typedef const char *(*EPSPluginInfo)(int32_t index);
typedef const char *(*EPSPluginStart)(const char *text, int32_t selStart, int32_t selLength);
typedef int32_t (*EPSReturnType)(void);            /* pluginRueckgabetyp */
/*
 * Version 2: before pluginStart the editor asks pluginFrage for the number of
 * a question and answers it through pluginAntwort, until pluginFrage returns 0
 * (at most 100 questions; after that the run is abandoned). Questions:
 *   1 editor name   2 editor version   3 language (number: 1 English, 2 German, 3 French)
 *   4 the plugin's folder   5 project folder   6 file manager folder
 *   7 current file   8 open files ("|" separated)   9 history ("|" separated)
 *  10 HTML documentation  11/12 browser names  13/14 browser paths
 * 255 the number 201. Any other question: error -1.
 */
typedef int32_t (*EPSQuestion)(void);              /* pluginFrage */
typedef void (*EPSAnswer)(const char *text, int32_t number, int32_t error); /* pluginAntwort */
typedef int32_t (*EPSHelp)(void);                  /* pluginHilfe: 0 on success */
typedef int32_t (*EPSConfigure)(void);             /* pluginKonfig: 0 on success */
typedef int32_t (*EPSUninstall)(void);             /* pluginUninstall: 0 agrees to removal */

#ifdef __cplusplus
}
#endif

#endif /* TAGLOOM_PLUGIN_H */
