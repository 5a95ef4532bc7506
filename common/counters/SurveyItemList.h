// The usage-counter lists: named counters and strings of one component, held in a linked list
// under a mutex and stored as a plain sequence of 400-byte records in the component's counter
// file. Plain functions; results are 0 for success and negative codes for failures.
//
// Record layout: bytes 0-191 the name (NUL-terminated, at most 191 bytes), byte 192 the kind
// (0 counter, 1 string), bytes 193-207 zero, bytes 208-399 the value: a counter is a 32-bit
// little-endian number in bytes 208-211, a string NUL-terminated text of at most 191 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum {
    SURVEY_RECORD_SIZE = 400,
    SURVEY_NAME_SIZE = 192,
    SURVEY_KIND_OFFSET = 192,
    SURVEY_VALUE_OFFSET = 208,
    SURVEY_VALUE_SIZE = 192,
    // Files hold at most this many records; the rest of a larger file is ignored.
    SURVEY_MAX_RECORDS = 16384,
};

enum { SURVEY_KIND_COUNTER = 0, SURVEY_KIND_STRING = 1 };

// How a value is applied: only create the item, clear it, merge (counters add, strings
// replace) or replace.
enum { SURVEY_MODE_NONE = 0, SURVEY_MODE_CLEAR = 1, SURVEY_MODE_MERGE = 2, SURVEY_MODE_REPLACE = 3 };

enum {
    SURVEY_OK = 0,
    SURVEY_ERR_ARGUMENT = -2,
    SURVEY_ERR_MEMORY = -3,
    SURVEY_ERR_FILE = -4,
    SURVEY_ERR_SETTER_ARGUMENT = -8,
};

// Counting stops here, as it always has; merging files adds without this limit.
inline constexpr uint32_t SURVEY_COUNTER_LIMIT = 0xFFFF;

struct _SURVEYITEMLIST {
    unsigned char record[SURVEY_RECORD_SIZE];
    _SURVEYITEMLIST* next;
};

struct _SURVEYITEMLISTCTX {
    void* mutex;
    _SURVEYITEMLIST* head;
};

struct _SURVEYITEMLISTVER {
    uint16_t major;
    uint16_t minor;
    uint16_t third;
    uint16_t fourth;
};

extern "C" {

_SURVEYITEMLISTCTX* SurveyItemList_Init(void);
int SurveyItemList_Term(_SURVEYITEMLISTCTX* ctx);
int SurveyItemList_Free(_SURVEYITEMLISTCTX* ctx);

// Opens an existing counter file for update, or creates it (mode 0600); links are not followed.
FILE* SurveyItemList_FileOpen(const char* path);
int SurveyItemList_FileClose(FILE* file);
// Reads whole records and merges each into the list; answers how many created a new item.
int SurveyItemList_FileReadAndMakeItemList(_SURVEYITEMLISTCTX* ctx, FILE* file);
// Merges the file into the list (an absent file is created empty); the item count, or -4.
int SurveyItemList_GetItemList(_SURVEYITEMLISTCTX* ctx, const char* path);
// The same, then adds each name of the table as a zero counter.
int SurveyItemList_InitCount(_SURVEYITEMLISTCTX* ctx, const char* path, const char* const* table, int count);
// Replaces the file with the list's records in one step; 0 or -4.
int SurveyItemList_SaveItemList(_SURVEYITEMLISTCTX* ctx, const char* path);
// Writes the records in list order from the file's current position.
int SurveyItemList_FileWrite(_SURVEYITEMLISTCTX* ctx, FILE* file);

// 1 when a new item was made, else 0 (also for a kind other than counter or string).
int SurveyItemList_AddItem(_SURVEYITEMLISTCTX* ctx, const char* name, int kind, const void* value, int mode);
_SURVEYITEMLIST* SurveyItemList_FindOrAddItem(_SURVEYITEMLISTCTX* ctx, const char* name);
int SurveyItemList_AddCount(_SURVEYITEMLISTCTX* ctx, const char* name, uint32_t amount);
int SurveyItemList_Increment(_SURVEYITEMLISTCTX* ctx, const char* name);
int SurveyItemList_SetData(_SURVEYITEMLISTCTX* ctx, const char* name, uint32_t value);
int SurveyItemList_SetStringData(_SURVEYITEMLISTCTX* ctx, const char* name, const char* text);
int SurveyItemList_SetVersionAndDate(_SURVEYITEMLISTCTX* ctx, const _SURVEYITEMLISTVER* version);
int SurveyItemList_SetFirstTime(_SURVEYITEMLISTCTX* ctx);
int SurveyItemList_GetAppVersion(const _SURVEYITEMLISTVER* current, _SURVEYITEMLISTVER* recorded);
int SurveyItemList_GetListCount(_SURVEYITEMLISTCTX* ctx);
// <Application NAME="name"><item>value</item>...</Application>: counters in lower-case hex,
// strings as text, every text escaped. The caller frees the buffer with DeleteXml.
int SurveyItemList_MakeXml(_SURVEYITEMLISTCTX* ctx, const char* appName, int nameLength, char** xml);
void SurveyItemList_DeleteXml(char* xml);

// The list layer under the mutex-holding functions above.
_SURVEYITEMLIST* SILL_FindItem(_SURVEYITEMLIST* head, const char* name);
int SILL_AddItem(_SURVEYITEMLIST** head, const char* name, int kind, const void* value, int mode);
int SILL_ChangeValueWithItemName(_SURVEYITEMLIST* head, const char* name, const void* value, int mode);
void SILL_SetValue(_SURVEYITEMLIST* node, const void* value, int kind, int mode);
void SILL_FreeItemList(_SURVEYITEMLIST* head);

} // extern "C"

// The record's fields, for readers of the list.
const char* SurveyItem_Name(const _SURVEYITEMLIST* node);
int SurveyItem_Kind(const _SURVEYITEMLIST* node);
uint32_t SurveyItem_Counter(const _SURVEYITEMLIST* node);
const char* SurveyItem_Text(const _SURVEYITEMLIST* node);
