// The object front of the codec's tag reader: opens a file or a block of tag data,
// opens IFDs (0 IFD0, 1 IFD1, -1 EXIF, -2 and -3 interoperability, -4 GPS), finds
// entries and reads their values, so that the rest of the system reads EXIF and TIFF
// tags without touching the codec's records. Stateless: every call names its handles.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

struct dcfTagEntry;

// One directory entry as a small value object.
class DCFWTagEntry {
public:
    DCFWTagEntry() = default;
    explicit DCFWTagEntry(const dcfTagEntry* entry) { initWithEntry(entry); }
    DCFWTagEntry& initWithEntry(const dcfTagEntry* entry);
    // Writes the four fields into a codec entry record (nothing for null).
    void dcfTagEntry(::dcfTagEntry* out) const;

    uint32_t offset() const { return m_offset; }
    void setOffset(uint32_t v) { m_offset = v; }
    uint32_t count() const { return m_count; }
    void setCount(uint32_t v) { m_count = v; }
    uint16_t type() const { return m_type; }
    void setType(uint16_t v) { m_type = v; }
    uint16_t tag() const { return m_tag; }
    void setTag(uint16_t v) { m_tag = v; }

private:
    uint32_t m_offset = 0; // the value itself, or the offset of values beyond 4 bytes
    uint32_t m_count = 0;
    uint16_t m_type = 0;
    uint16_t m_tag = 0;
};

// Class methods only; handles are the codec's file and IFD handles as untyped pointers.
// Value blocks come back as byte arrays in host byte order, laid out as the codec
// delivers them (16-bit values for SHORT, 32-bit for LONG, numerator/denominator pairs
// for RATIONAL, raw bytes for BYTE, ASCII and UNDEFINED).
class DCFWrapper {
public:
    DCFWrapper() = delete;

    static int dataSizeWithTagType(int type);
    static uint64_t valueSizeWithTagEntry(const DCFWTagEntry* entry);

    static void* openFile(const QString& path);
    static void closeFile(void* file);
    static void* openTagData(const void* pointer, const QByteArray& data, int offset);
    static bool getFileFormat(void* file, int* format);

    static bool tagOpenIFD(void* file, int ifd, void** ifdHandle);
    static bool tagCloseIFD(void* ifdHandle);
    static int tagGetIFDEntryCount(void* ifdHandle);
    static bool tagFindNextEntry(void* ifdHandle, DCFWTagEntry* entry);
    static bool tagFindEntry(void* ifdHandle, unsigned tagNumber, DCFWTagEntry* entry);
    static bool tagGetValue(void* ifdHandle, const DCFWTagEntry* entry, QByteArray* value);
    static bool getValueWithTag(void* ifdHandle, unsigned tag, DCFWTagEntry* entry, QByteArray* value);
};
