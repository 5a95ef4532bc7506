/*
 * Keeps named counters and short texts in a linked list whose nodes hold the file's records byte
 * for byte, so loading merges records into nodes and saving copies them out again. A context
 * starts with SurveyItemList_Init and ends with SurveyItemList_Term. In between, the
 * SurveyItemList functions that read or change the list hold the context's mutex while they use
 * the SILL functions, which lock nothing and see only the list. SILL_SetValue applies values by
 * kind and mode, while counting and setting a number write the value bytes directly.
 */
#include "common/counters/SurveyItemList.h"

#include "common/counters/SurveyLib.h"

#include "platform/core/SecureFile.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The last of the 192 name bytes is kept for the NUL.
constexpr size_t kTextMax = SURVEY_NAME_SIZE - 1;

// Holds the mutex for one scope, so every early return releases it. The mutex has default
// attributes and one thread must not take it twice: code that holds a Locked may call the SILL
// functions and the helpers here, but no function that locks for itself.
class Locked {
public:
    explicit Locked(_SURVEYITEMLISTCTX* ctx)
        : m_ctx(ctx)
    {
        _lib_mutex_lock(m_ctx->mutex);
    }
    ~Locked() { _lib_mutex_unlock(m_ctx->mutex); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    _SURVEYITEMLISTCTX* m_ctx;
};

// Builds the number byte by byte, so the file reads the same on a machine of either byte order: 01
// 02 00 00 gives 513. Each byte is widened before its shift to keep the top one out of the sign
// bit of an int.
uint32_t readLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeLE32(unsigned char* p, uint32_t v)
{
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = (v >> 24) & 0xFF;
}

// Names are stored in at most 191 bytes; a longer name is looked up by what is stored of it.
std::string storedName(const char* name)
{
    // strnlen never reads past 191 bytes. Two names that agree in their first 191 bytes are
    // therefore one item.
    return std::string(name, ::strnlen(name, kTextMax));
}

// The caller holds the mutex. Answers null only when a new node could not be allocated.
_SURVEYITEMLIST* findOrAddLocked(_SURVEYITEMLISTCTX* ctx, const char* name)
{
    if (_SURVEYITEMLIST* node = SILL_FindItem(ctx->head, name))
        return node;
    const uint32_t zero = 0;
    // SURVEY_MODE_NONE applies no value, and the new node is zero-filled, so the counter starts at
    // 0. The second search is needed because SILL_AddItem tells whether it made an item, not where
    // it is.
    SILL_AddItem(&ctx->head, name, SURVEY_KIND_COUNTER, &zero, SURVEY_MODE_NONE);
    return SILL_FindItem(ctx->head, name);
}

// The caller holds the mutex. Reads from the descriptor's current position and answers how many
// records made a new item. A name that is already listed is merged instead: a counter of 3 in the
// list and 4 in the file becomes 7. The same happens to a name that occurs twice in the file.
int readRecords(_SURVEYITEMLISTCTX* ctx, int fd)
{
    int created = 0;
    unsigned char record[SURVEY_RECORD_SIZE];
    // Skipped records count towards the limit too.
    for (int n = 0; n < SURVEY_MAX_RECORDS; ++n) {
        size_t have = 0;
        // One read may deliver less than a record, so the pieces are collected until it is full.
        // End of file and a read error both end the loading, and what was merged before stays.
        while (have < sizeof record) {
            const ssize_t got = ::read(fd, record + have, sizeof record - have);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            have += size_t(got);
        }
        // A trailing piece shorter than a record is ignored.
        if (have < sizeof record)
            break;
        char name[SURVEY_NAME_SIZE] = {};
        // Copies 191 bytes into a zeroed buffer, so the name ends in a NUL whatever byte 191 of
        // the record holds.
        std::memcpy(name, record, kTextMax);
        const int kind = record[SURVEY_KIND_OFFSET];
        if (name[0] == '\0' || (kind != SURVEY_KIND_COUNTER && kind != SURVEY_KIND_STRING))
            continue;
        unsigned char value[SURVEY_VALUE_SIZE];
        std::memcpy(value, record + SURVEY_VALUE_OFFSET, sizeof value);
        // Forces an end on the text, because SILL_SetValue measures it with strlen.
        value[SURVEY_VALUE_SIZE - 1] = 0;
        created += SILL_AddItem(&ctx->head, name, kind, value, SURVEY_MODE_MERGE);
    }
    return created;
}

int countLocked(_SURVEYITEMLISTCTX* ctx)
{
    int n = 0;
    for (_SURVEYITEMLIST* node = ctx->head; node; node = node->next)
        ++n;
    return n;
}

// An XML element name from a counter name: characters that cannot stand in a name become "_".
std::string elementName(const char* name)
{
    // Digits, "-" and "." may stand in a name but not begin it, so "9a b.c" becomes "_a_b.c".
    // Every byte outside ASCII turns into its own "_", and different counter names can end up as
    // the same element name.
    std::string out;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'
            || (!out.empty() && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
        out += ok ? char(c) : '_';
    }
    return out.empty() ? std::string("_") : out;
}

// Works on one input character at a time, so the "&" of an entity it has just written is not
// escaped again.
std::string escaped(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += *p; break;
        }
    }
    return out;
}

} // namespace

extern "C" {

_SURVEYITEMLISTCTX* SurveyItemList_Init(void)
{
    // The memory comes zero-filled, which makes the list start out empty.
    auto* ctx = static_cast<_SURVEYITEMLISTCTX*>(_lib_mem_alloc(sizeof(_SURVEYITEMLISTCTX)));
    if (!ctx)
        return nullptr;
    ctx->mutex = _lib_mutex_create();
    if (!ctx->mutex) {
        _lib_mem_free(ctx);
        return nullptr;
    }
    return ctx;
}

// Does not take the mutex, since it destroys it. No other thread may still be using the context,
// and node pointers handed out earlier are dead afterwards.
int SurveyItemList_Term(_SURVEYITEMLISTCTX* ctx)
{
    if (!ctx)
        return SURVEY_ERR_ARGUMENT;
    SILL_FreeItemList(ctx->head);
    _lib_mutex_destroy(ctx->mutex);
    _lib_mem_free(ctx);
    return SURVEY_OK;
}

// Empties the list but keeps the context usable. Node pointers from SurveyItemList_FindOrAddItem
// are dead after this.
int SurveyItemList_Free(_SURVEYITEMLISTCTX* ctx)
{
    if (!ctx)
        return SURVEY_ERR_ARGUMENT;
    Locked guard(ctx);
    SILL_FreeItemList(ctx->head);
    ctx->head = nullptr;
    return SURVEY_OK;
}

FILE* SurveyItemList_FileOpen(const char* path)
{
    if (!path)
        return nullptr;
    int fd = ::open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    // O_EXCL makes this open fail if something appeared at the path since the first one, and the
    // caller then gets null.
    if (fd < 0 && errno == ENOENT)
        fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // Checks the descriptor and not the path, so the answer is about the very file that was
    // opened. Directories and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and closes it. On failure it is still ours to
    // close.
    FILE* file = ::fdopen(fd, "r+");
    if (!file)
        ::close(fd);
    return file;
}

int SurveyItemList_FileClose(FILE* file)
{
    return _lib_fclose(file);
}

int SurveyItemList_FileReadAndMakeItemList(_SURVEYITEMLISTCTX* ctx, FILE* file)
{
    if (!ctx || !file)
        return SURVEY_ERR_ARGUMENT;
    Locked guard(ctx);
    // The records are read from the descriptor, past the stream's buffer, so pending output has to
    // go out first.
    std::fflush(file);
    return readRecords(ctx, ::fileno(file));
}

int SurveyItemList_GetItemList(_SURVEYITEMLISTCTX* ctx, const char* path)
{
    if (!ctx || !path)
        return SURVEY_ERR_ARGUMENT;
    int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return SURVEY_ERR_FILE;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return SURVEY_ERR_FILE;
    }
    // Taken only once the file is open, and held until the items are counted, so the answer fits
    // the list as merged.
    Locked guard(ctx);
    readRecords(ctx, fd);
    ::close(fd);
    return countLocked(ctx);
}

int SurveyItemList_InitCount(_SURVEYITEMLISTCTX* ctx, const char* path, const char* const* table, int count)
{
    // Locks and unlocks by itself, which is why the guard below comes only afterwards.
    const int read = SurveyItemList_GetItemList(ctx, path);
    if (read < 0)
        return read;
    int added = 0;
    if (table) {
        Locked guard(ctx);
        const uint32_t zero = 0;
        for (int i = 0; i < count; ++i) {
            if (table[i] && table[i][0])
                added += SILL_AddItem(&ctx->head, table[i], SURVEY_KIND_COUNTER, &zero, SURVEY_MODE_NONE);
        }
    }
    // The first number already counts the whole list, so the sum is its new length: 3 items after
    // loading and a table of 4 names, 2 of them known, give 5. A name repeated in the table is
    // added once.
    return read + added;
}

int SurveyItemList_SaveItemList(_SURVEYITEMLISTCTX* ctx, const char* path)
{
    if (!ctx || !path)
        return SURVEY_ERR_ARGUMENT;
    QByteArray data;
    {
        // The records are copied under the mutex and written after its release, so slow file work
        // does not hold up counting.
        Locked guard(ctx);
        for (_SURVEYITEMLIST* node = ctx->head; node; node = node->next)
            data.append(reinterpret_cast<const char*>(node->record), SURVEY_RECORD_SIZE);
    }
    // A new file renamed over the old one: a reader never sees half of it, and a failure
    // leaves the old counts.
    return platform::SecureFile::writeAtomically(QFile::decodeName(path), data) ? SURVEY_OK : SURVEY_ERR_FILE;
}

int SurveyItemList_FileWrite(_SURVEYITEMLISTCTX* ctx, FILE* file)
{
    if (!ctx || !file)
        return SURVEY_ERR_ARGUMENT;
    Locked guard(ctx);
    for (_SURVEYITEMLIST* node = ctx->head; node; node = node->next) {
        if (std::fwrite(node->record, 1, SURVEY_RECORD_SIZE, file) != SURVEY_RECORD_SIZE)
            return SURVEY_ERR_FILE;
    }
    return std::fflush(file) == 0 ? SURVEY_OK : SURVEY_ERR_FILE;
}

// A null value still creates the item, with a zero or empty value, because SILL_SetValue then
// leaves the node as it is.
int SurveyItemList_AddItem(_SURVEYITEMLISTCTX* ctx, const char* name, int kind, const void* value, int mode)
{
    if (!ctx || !name || !name[0] || (kind != SURVEY_KIND_COUNTER && kind != SURVEY_KIND_STRING))
        return 0;
    Locked guard(ctx);
    return SILL_AddItem(&ctx->head, name, kind, value, mode);
}

// The node belongs to the list: the caller must not free it, and it lives until
// SurveyItemList_Free or SurveyItemList_Term.
_SURVEYITEMLIST* SurveyItemList_FindOrAddItem(_SURVEYITEMLISTCTX* ctx, const char* name)
{
    if (!ctx || !name || !name[0])
        return nullptr;
    Locked guard(ctx);
    return findOrAddLocked(ctx, name);
}

int SurveyItemList_AddCount(_SURVEYITEMLISTCTX* ctx, const char* name, uint32_t amount)
{
    if (!ctx || !name || !name[0])
        return SURVEY_ERR_SETTER_ARGUMENT;
    if (amount == 0)
        return SURVEY_ERR_ARGUMENT;
    Locked guard(ctx);
    _SURVEYITEMLIST* node = findOrAddLocked(ctx, name);
    if (!node)
        return SURVEY_ERR_MEMORY;
    // Counting on a text item succeeds and changes nothing, so the text is not overwritten by
    // number bytes.
    if (node->record[SURVEY_KIND_OFFSET] != SURVEY_KIND_COUNTER)
        return SURVEY_OK;
    // Added in 64 bits so that the sum cannot wrap before it is compared: 65530 plus 10 is stored
    // as 65535.
    const uint64_t sum = uint64_t(readLE32(node->record + SURVEY_VALUE_OFFSET)) + amount;
    writeLE32(node->record + SURVEY_VALUE_OFFSET, sum > SURVEY_COUNTER_LIMIT ? SURVEY_COUNTER_LIMIT : uint32_t(sum));
    return SURVEY_OK;
}

int SurveyItemList_Increment(_SURVEYITEMLISTCTX* ctx, const char* name)
{
    return SurveyItemList_AddCount(ctx, name, 1);
}

int SurveyItemList_SetData(_SURVEYITEMLISTCTX* ctx, const char* name, uint32_t value)
{
    if (!ctx || !name || !name[0])
        return SURVEY_ERR_SETTER_ARGUMENT;
    Locked guard(ctx);
    _SURVEYITEMLIST* node = findOrAddLocked(ctx, name);
    if (!node)
        return SURVEY_ERR_MEMORY;
    writeLE32(node->record + SURVEY_VALUE_OFFSET, value);
    return SURVEY_OK;
}

int SurveyItemList_SetStringData(_SURVEYITEMLISTCTX* ctx, const char* name, const char* text)
{
    if (!ctx || !name || !name[0] || !text)
        return SURVEY_ERR_SETTER_ARGUMENT;
    Locked guard(ctx);
    SILL_AddItem(&ctx->head, name, SURVEY_KIND_STRING, text, SURVEY_MODE_REPLACE);
    return SILL_FindItem(ctx->head, name) ? SURVEY_OK : SURVEY_ERR_MEMORY;
}

int SurveyItemList_GetAppVersion(const _SURVEYITEMLISTVER* current, _SURVEYITEMLISTVER* recorded)
{
    if (!current || !recorded)
        return SURVEY_ERR_ARGUMENT;
    *recorded = *current;
    return SURVEY_OK;
}

int SurveyItemList_SetFirstTime(_SURVEYITEMLISTCTX* ctx)
{
    if (!ctx)
        return SURVEY_ERR_ARGUMENT;
    {
        // The guard ends with this block, because the mutex is taken again further down.
        Locked guard(ctx);
        if (SILL_FindItem(ctx->head, "FirstTime"))
            return SURVEY_OK;
    }
    struct tm now {};
    if (_lib_localtime(&now) != 0)
        return SURVEY_ERR_ARGUMENT;
    char date[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    _lib_sprintf(date, sizeof date, "%04d-%02d-%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    // Looked up again, since another thread may have set the date while the mutex was free. The
    // first date stays.
    Locked guard(ctx);
    if (!SILL_FindItem(ctx->head, "FirstTime"))
        SILL_AddItem(&ctx->head, "FirstTime", SURVEY_KIND_STRING, date, SURVEY_MODE_REPLACE);
    return SURVEY_OK;
}

int SurveyItemList_SetVersionAndDate(_SURVEYITEMLISTCTX* ctx, const _SURVEYITEMLISTVER* version)
{
    if (!ctx || !version)
        return SURVEY_ERR_ARGUMENT;
    _SURVEYITEMLISTVER recorded {};
    SurveyItemList_GetAppVersion(version, &recorded);
    char text[64];
    // Four 16-bit numbers and three dots need at most 23 characters, well within the buffer.
    _lib_sprintf(text, sizeof text, "%d.%d.%d.%d", recorded.major, recorded.minor, recorded.third, recorded.fourth);
    // Takes the mutex itself, as does SurveyItemList_SetFirstTime, so none is held here. Another
    // thread can see the version before the date.
    const int rc = SurveyItemList_SetStringData(ctx, "Version", text);
    if (rc != SURVEY_OK)
        return rc;
    return SurveyItemList_SetFirstTime(ctx);
}

int SurveyItemList_GetListCount(_SURVEYITEMLISTCTX* ctx)
{
    if (!ctx)
        return 0;
    Locked guard(ctx);
    return countLocked(ctx);
}

int SurveyItemList_MakeXml(_SURVEYITEMLISTCTX* ctx, const char* appName, int nameLength, char** xml)
{
    if (!ctx || !appName || nameLength <= 0 || !xml)
        return SURVEY_OK;
    *xml = nullptr;
    // strnlen bounds the name, so it need not end in a NUL if nameLength is its true size.
    std::string text = "<Application NAME=\"" + escaped(std::string(appName, ::strnlen(appName, size_t(nameLength))).c_str()) + "\">";
    {
        Locked guard(ctx);
        for (_SURVEYITEMLIST* node = ctx->head; node; node = node->next) {
            const std::string tag = elementName(SurveyItem_Name(node));
            std::string value;
            if (node->record[SURVEY_KIND_OFFSET] == SURVEY_KIND_COUNTER) {
                // Eight hex digits and the NUL are the most a 32-bit counter needs; 255 is written
                // as "ff".
                char hex[16];
                _lib_sprintf(hex, sizeof hex, "%x", SurveyItem_Counter(node));
                value = hex;
            } else {
                value = escaped(SurveyItem_Text(node));
            }
            text += "<" + tag + ">" + value + "</" + tag + ">";
        }
    }
    text += "</Application>";
    // The extra byte is already zero and ends the string, so only the text itself is copied. The
    // memory must go back through SurveyItemList_DeleteXml.
    char* buffer = static_cast<char*>(_lib_mem_alloc(text.size() + 1));
    if (!buffer)
        return SURVEY_ERR_MEMORY;
    std::memcpy(buffer, text.data(), text.size());
    *xml = buffer;
    return SURVEY_OK;
}

void SurveyItemList_DeleteXml(char* xml)
{
    _lib_mem_free(xml);
}

_SURVEYITEMLIST* SILL_FindItem(_SURVEYITEMLIST* head, const char* name)
{
    if (!name)
        return nullptr;
    // Shortened in the same way as on storing; otherwise a name over 191 bytes would never match
    // its own item.
    const std::string wanted = storedName(name);
    for (_SURVEYITEMLIST* node = head; node; node = node->next) {
        // _lib_strcmp answers 1 for equal strings, the reverse of strcmp.
        if (_lib_strcmp(SurveyItem_Name(node), wanted.c_str()))
            return node;
    }
    return nullptr;
}

// Applies a value according to kind and mode. SURVEY_MODE_NONE matches no branch and leaves the
// field alone, and so does a null value, even when clearing.
void SILL_SetValue(_SURVEYITEMLIST* node, const void* value, int kind, int mode)
{
    if (!node || !value)
        return;
    unsigned char* field = node->record + SURVEY_VALUE_OFFSET;
    if (kind == SURVEY_KIND_STRING) {
        if (mode == SURVEY_MODE_MERGE || mode == SURVEY_MODE_REPLACE) {
            // Zeroed first so that no tail of a longer old text stays in the record and reaches
            // the file.
            std::memset(field, 0, SURVEY_VALUE_SIZE);
            _lib_strcpy(reinterpret_cast<char*>(field), static_cast<const char*>(value), SURVEY_VALUE_SIZE);
        } else if (mode == SURVEY_MODE_CLEAR) {
            std::memset(field, 0, SURVEY_VALUE_SIZE);
        }
    } else if (kind == SURVEY_KIND_COUNTER) {
        if (mode == SURVEY_MODE_MERGE) {
            // Merged totals are not held to the counting limit, only to what 32 bits can hold.
            const uint64_t sum = uint64_t(readLE32(field)) + readLE32(static_cast<const unsigned char*>(value));
            writeLE32(field, sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(sum));
        } else if (mode == SURVEY_MODE_REPLACE) {
            // Copies the whole 192-byte field, so the value must point to that many bytes, whereas
            // a merge reads just four.
            std::memcpy(field, value, SURVEY_VALUE_SIZE);
        } else if (mode == SURVEY_MODE_CLEAR) {
            std::memset(field, 0, SURVEY_VALUE_SIZE);
        }
    }
}

int SILL_ChangeValueWithItemName(_SURVEYITEMLIST* head, const char* name, const void* value, int mode)
{
    _SURVEYITEMLIST* node = SILL_FindItem(head, name);
    if (!node)
        return SURVEY_ERR_ARGUMENT;
    SILL_SetValue(node, value, node->record[SURVEY_KIND_OFFSET], mode);
    return SURVEY_OK;
}

// Answers 0 for an item that exists and also for a failed allocation, so callers that must tell
// them apart search again.
int SILL_AddItem(_SURVEYITEMLIST** head, const char* name, int kind, const void* value, int mode)
{
    if (!head || !name || !name[0])
        return 0;
    if (_SURVEYITEMLIST* existing = SILL_FindItem(*head, name)) {
        // An existing item keeps its own kind.
        SILL_SetValue(existing, value, existing->record[SURVEY_KIND_OFFSET], mode);
        return 0;
    }
    if (kind != SURVEY_KIND_COUNTER && kind != SURVEY_KIND_STRING)
        return 0;
    auto* node = static_cast<_SURVEYITEMLIST*>(_lib_mem_alloc(sizeof(_SURVEYITEMLIST)));
    if (!node)
        return 0;
    _lib_strcpy(reinterpret_cast<char*>(node->record), name, SURVEY_NAME_SIZE);
    node->record[SURVEY_KIND_OFFSET] = static_cast<unsigned char>(kind);
    SILL_SetValue(node, value, kind, mode);
    // Appends at the end, so the order of adding is the order in the file and in the XML.
    _SURVEYITEMLIST** tail = head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    return 1;
}

void SILL_FreeItemList(_SURVEYITEMLIST* head)
{
    while (head) {
        // Fetched before the node is freed, as it cannot be read afterwards.
        _SURVEYITEMLIST* next = head->next;
        _lib_mem_free(head);
        head = next;
    }
}

} // extern "C"

const char* SurveyItem_Name(const _SURVEYITEMLIST* node)
{
    return reinterpret_cast<const char*>(node->record);
}

int SurveyItem_Kind(const _SURVEYITEMLIST* node)
{
    return node->record[SURVEY_KIND_OFFSET];
}

uint32_t SurveyItem_Counter(const _SURVEYITEMLIST* node)
{
    return readLE32(node->record + SURVEY_VALUE_OFFSET);
}

// Meant for text items, whose field always holds a NUL: readRecords and SILL_SetValue both see to
// that.
const char* SurveyItem_Text(const _SURVEYITEMLIST* node)
{
    return reinterpret_cast<const char*>(node->record + SURVEY_VALUE_OFFSET);
}
