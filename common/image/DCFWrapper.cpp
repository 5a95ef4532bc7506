/*
 * Translates between the dcf codec's C calls and Qt types, turning status codes into null, false
 * or -1. A caller opens a file or a block of tag data, opens an IFD on that handle, looks up
 * entries and then fetches their values. Nothing here closes a handle by itself, so the caller
 * must hand each one back to the matching close method. Output arguments are written only once the
 * codec call behind them has succeeded.
 */
#include "common/image/DCFWrapper.h"

#include "codec/dcf/dcf.h"

#include <QFile>

#include <limits>

DCFWTagEntry& DCFWTagEntry::initWithEntry(const ::dcfTagEntry* entry)
{
    // A null entry leaves the fields as they were, so constructing from null gives an entry of
    // zeros.
    if (entry) {
        setOffset(entry->valueOrOffset);
        setCount(entry->count);
        setType(entry->type);
        setTag(entry->tag);
    }
    return *this;
}

// Inside the class the plain name means this method, so the codec's struct has to be written with
// the leading "::".
void DCFWTagEntry::dcfTagEntry(::dcfTagEntry* out) const
{
    if (!out)
        return;
    out->valueOrOffset = m_offset;
    out->count = m_count;
    out->type = m_type;
    out->tag = m_tag;
}

int DCFWrapper::dataSizeWithTagType(int type)
{
    // Rows are {type, bytes per value} and are searched in turn, so their order does not matter. A
    // type not listed counts as 0 bytes.
    static const int table[12][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 4},  {5, 8},  {6, 1},
                                     {8, 2}, {9, 4}, {10, 8}, {11, 4}, {12, 8}, {7, 1}};
    for (const auto& row : table)
        if (row[0] == type)
            return row[1];
    return 0;
}

uint64_t DCFWrapper::valueSizeWithTagEntry(const DCFWTagEntry* entry)
{
    if (!entry)
        return 0;
    // Both factors are widened first: a count of 0x40000000 with 8-byte values is 2^33 bytes,
    // which would wrap to 0 in 32 bits.
    return uint64_t(entry->count()) * uint64_t(dataSizeWithTagType(entry->type()));
}

void* DCFWrapper::openFile(const QString& path)
{
    if (path.isNull())
        return nullptr;
    complibFileRef ref;
    if (!complibMakeFileRef(&ref, QFile::encodeName(path).constData()))
        return nullptr;
    dcfFile* file = nullptr;
    // Lenient: an EXIF file opens even when IFD0 lacks the EXIF pointer.
    if (dcfOpenFile(&ref, DCF_FLAG_LENIENT, &file) != COMPLIB_OK)
        return nullptr;
    return file;
}

void DCFWrapper::closeFile(void* file)
{
    if (file)
        dcfCloseFile(static_cast<dcfFile*>(file));
}

void* DCFWrapper::openTagData(const void* pointer, const QByteArray& data, int offset)
{
    // An offset equal to the size is refused too, so the codec gets at least one byte: 100 bytes
    // at offset 6 leave 94.
    if (!pointer || offset < 0 || offset >= data.size())
        return nullptr;
    const auto* start = reinterpret_cast<const uint8_t*>(data.constData()) + offset;
    dcfFile* file = nullptr;
    if (dcfOpenTagData(start, uint64_t(data.size() - offset), 0, &file) != COMPLIB_OK)
        return nullptr;
    return file;
}

bool DCFWrapper::getFileFormat(void* file, int* format)
{
    if (!file || !format)
        return false;
    uint32_t f = 0;
    if (dcfGetFileFormat(static_cast<dcfFile*>(file), &f) != COMPLIB_OK)
        return false;
    *format = int(f);
    return true;
}

bool DCFWrapper::tagOpenIFD(void* file, int ifd, void** ifdHandle)
{
    if (!file || !ifdHandle)
        return false;
    dcfIfd* h = nullptr;
    if (dcfTagOpenIFD(static_cast<dcfFile*>(file), ifd, &h) != COMPLIB_OK)
        return false;
    *ifdHandle = h;
    return true;
}

bool DCFWrapper::tagCloseIFD(void* ifdHandle)
{
    return ifdHandle && dcfTagCloseIFD(static_cast<dcfIfd*>(ifdHandle)) == COMPLIB_OK;
}

// Failure gives -1, which keeps it apart from a directory with 0 entries.
int DCFWrapper::tagGetIFDEntryCount(void* ifdHandle)
{
    uint32_t n = 0;
    if (!ifdHandle || dcfTagGetIFDEntryCount(static_cast<dcfIfd*>(ifdHandle), &n) != COMPLIB_OK)
        return -1;
    return int(n);
}

bool DCFWrapper::tagFindNextEntry(void* ifdHandle, DCFWTagEntry* entry)
{
    if (!ifdHandle || !entry)
        return false;
    ::dcfTagEntry e;
    // False covers both a failed call and no further entry; the caller cannot tell them apart.
    if (dcfTagFindNextEntry(static_cast<dcfIfd*>(ifdHandle), &e) != COMPLIB_OK)
        return false;
    *entry = DCFWTagEntry(&e);
    return true;
}

bool DCFWrapper::tagFindEntry(void* ifdHandle, unsigned tagNumber, DCFWTagEntry* entry)
{
    // Without the range check the 16-bit cast would turn 0x1010F into 0x010F and find a different
    // tag.
    if (!ifdHandle || !entry || tagNumber > 0xFFFF)
        return false;
    ::dcfTagEntry e;
    if (dcfTagFindEntry(static_cast<dcfIfd*>(ifdHandle), uint16_t(tagNumber), &e) != COMPLIB_OK)
        return false;
    *entry = DCFWTagEntry(&e);
    return true;
}

bool DCFWrapper::tagGetValue(void* ifdHandle, const DCFWTagEntry* entry, QByteArray* value)
{
    if (!ifdHandle || !entry || !value)
        return false;
    ::dcfTagEntry e;
    entry->dcfTagEntry(&e);
    // The count is checked against the bytes the file holds before anything is allocated: a
    // count read from a file says nothing about the memory it may take.
    uint64_t size = 0;
    // The codec's size must equal count times type size, such as 6 for three SHORT values, or the
    // block would not match what the caller expects.
    if (dcfTagGetValueSize(static_cast<dcfIfd*>(ifdHandle), &e, &size) != COMPLIB_OK || size != valueSizeWithTagEntry(entry)
        || size > uint64_t(std::numeric_limits<qsizetype>::max()))
        return false;
    // Read into a local block, so a failed read leaves the caller's array untouched.
    QByteArray block(qsizetype(size), '\0');
    if (dcfTagGetValue(static_cast<dcfIfd*>(ifdHandle), &e, block.data()) != COMPLIB_OK)
        return false;
    *value = block;
    return true;
}

bool DCFWrapper::getValueWithTag(void* ifdHandle, unsigned tag, DCFWTagEntry* entry, QByteArray* value)
{
    if (!ifdHandle || !entry || !value || tagGetIFDEntryCount(ifdHandle) <= 0)
        return false;
    DCFWTagEntry found;
    if (!tagFindEntry(ifdHandle, tag, &found))
        return false;
    // The entry is handed out before the value is read, so after a false return it may already
    // hold the found tag while the value is unchanged.
    QByteArray block;
    *entry = found;
    if (!tagGetValue(ifdHandle, &found, &block))
        return false;
    *value = block;
    return true;
}
