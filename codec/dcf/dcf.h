// The DCF container layer: opens a still-image file, an image in memory or a block of
// bare TIFF tag data, recognises what it holds (TIFF, EXIF TIFF, EXIF JPEG, JFIF, plain
// JPEG, tag data), walks the IFD chain and reads tag values; reads the image of an IFD
// into a complibRect (JPEG through the decoder, TIFF strips itself); and writes EXIF
// JPEG files, tag data and uncompressed TIFF files.
//
// Every offset, count and size read from the data is checked against the data's extent
// (64-bit arithmetic) before anything is read at it; IFD chains that loop are refused.
#pragma once

#include "codec/jpeg/jpg.h"
#include "codec/support/complib.h"

#include <cstdint>

enum : uint32_t {
    DCF_SIGNATURE = 0x65786966u, // "exif"
    DCF_FLAG_LENIENT = 0x00000001u,
    DCF_FLAG_TAGS_ONLY = 0x00000002u,
    DCF_FLAG_UNSORTED = 0x00000004u,
    DCF_FLAG_READING_IMAGE = 0x00200000u,
    DCF_FLAG_MEMORY = 0x20000000u,
    DCF_FLAG_WRITE = 0x40000000u,
    DCF_FLAG_READ = 0x80000000u,
};

enum : uint32_t {
    DCF_FORMAT_TIFF = 0,
    DCF_FORMAT_JPEG = 1,
    DCF_FORMAT_JFIF = 3,
    DCF_FORMAT_EXIF_TIFF = 4,
    DCF_FORMAT_EXIF_JPEG = 5,
    DCF_FORMAT_TAG_DATA = 12,
    DCF_FORMAT_OPENING = 255,
};

struct dcfFile;
struct dcfIfd;

struct dcfTagEntry {
    uint32_t valueOrOffset;
    uint32_t count;
    uint16_t type;
    uint16_t tag;
};

// One IFD's layout and reading (or writing) state.
struct dcfIfdRecord {
    jpgHandle* decoder;
    dcfIfd* rootIfd;
    int lineReader;   // which line reader the TIFF reader uses (0 none)
    int lineConverter;
    uint16_t bitsPerChannel[4];
    uint32_t* stripTable; // offset, byte count per strip
    uint8_t* palette;
    uint32_t paletteEntries;
    uint8_t* lineBuffer;
    uint8_t* inputBuffer;
    uint8_t* inputCursor;
    uint32_t ifdOffset;
    uint64_t inputSize;
    uint64_t stripBytesLeft;
    uint64_t inputHeld;
    int32_t quality;
    uint32_t subsampling;
    int32_t scaleLevels;
    int32_t lastScale;
    int32_t stripCount;
    int32_t linesDelivered;
    int32_t stripLinesLeft;
    int32_t nextStrip;
    int64_t lineLength;
    int32_t linesPerUnit;
    int32_t unitLinesLeft;
    uint32_t locationFlag;
    uint32_t jpegOffset;
    uint32_t jpegLength;
    int32_t width;
    int32_t height;
    int32_t rowsPerStrip;
    int32_t predictor;
    uint16_t bitsPerSample;
    uint16_t samplesPerPixel;
    uint16_t ycbcrH, ycbcrV, ycbcrPos;
    uint16_t entryCount;
    uint16_t compression;
    uint16_t photometric;
    int16_t outColorSpace;
    uint16_t orientation;
    uint16_t planar;
    uint16_t resolutionUnit;
    uint16_t frameMarker;
    uint32_t jpegTablesOffset;
    uint32_t jpegTablesCount;
    uint32_t parseState;
    // JPEG-strip and scaled-read state of the TIFF reader
    uint8_t* stripStream;
    uint64_t stripStreamSize;
    int32_t jpegLinesDone;
    // TIFF writer state
    int64_t writeLineLength;
    int32_t linesWritten;
    uint8_t* writeBlock;
    bool tagSet262;
};

struct dcfMarkerNode {
    dcfMarkerNode* next;
    uint16_t marker;
    uint16_t length;
    uint8_t payload[1];
};

struct dcfFile {
    uint32_t signature;
    uint32_t sizeWord;
    uint16_t version16;
    uint8_t version8a;
    uint8_t version8b;
    complibFileName fileName;
    bool bigEndian; // the readers' byte order
    uint16_t headerMark;
    uint16_t header42;
    uint32_t headerIfd0;
    dcfIfdRecord* ifds;
    uint8_t* tagBlock;
    uint32_t tagBlockLength;
    dcfMarkerNode* markers;
    int32_t ifdCount;
    uint16_t byteOrderFlag;
    int32_t fork;
    int64_t base;        // position of the TIFF header; TIFF offsets count from here
    int64_t limit;       // L: bytes of TIFF data from the base position
    int64_t pos;         // read position relative to the base
    const uint8_t* memStart;
    const uint8_t* memCursor;
    uint32_t format;
    uint32_t flags;
    uint64_t memSize;
    int64_t sourceSize;  // bytes in the file or block
    int64_t streamStart; // where the JPEG stream of a JPEG file begins
    // A 4 KiB window over the file keeps tag reading off one system call per value.
    int64_t cacheStart;
    int32_t cacheLength;
    uint8_t cache[4096];
};

// Builder entry of the tag-directory writer.
struct dcfDirEntry {
    dcfDirEntry* next;
    uint32_t count;
    uint32_t value;
    uint16_t flags;
    uint16_t tag;
    uint16_t type;
    dcfIfd* sub;
};

struct dcfIfd {
    uint32_t (*addEntry)(dcfIfd*, uint16_t, uint16_t, uint32_t, const void*);
    uint32_t (*addImgEntry)(dcfIfd*, uint16_t, uint16_t, uint32_t, const void*, uint16_t);
    uint32_t (*createNextIfd)(dcfIfd*, dcfIfd**);
    uint32_t (*closeIfd)(dcfIfd*);
    uint32_t (*createSubIfd)(dcfIfd*, uint16_t, dcfIfd**);
    dcfFile* file;
    uint8_t* valueArea;
    dcfDirEntry* entries;
    dcfIfd* nextIfd;
    dcfIfd* parent;
    uint32_t valueCap;
    uint32_t valueUse;
    uint32_t flags; // 0x001 root, 0x008 maker notes, 0x200 opened for reading
    uint32_t dirSize;
    uint32_t padding;
    int64_t firstEntryPos; // relative to the base position
    uint32_t cursor;
    uint32_t entryCount;
    // Reading: the first directory of the chain this one belongs to and its place in it, so
    // that a next pointer back into the chain, however far, is seen.
    uint32_t chainStart;
    uint32_t chainIndex;
};

// ---- handles ----
uint32_t dcfOpenFile(const complibFileRef* ref, uint32_t openFlags, dcfFile** out);
uint32_t dcfOpenFileInFile(const complibFileRef* ref, uint32_t openFlags, dcfFile** out, int64_t start);
uint32_t dcfOpenFileOnMemory(const uint8_t* block, uint64_t size, uint32_t openFlags, dcfFile** out);
uint32_t dcfOpenTagData(const uint8_t* block, uint64_t size, uint32_t openFlags, dcfFile** out);
uint32_t dcfCloseFile(dcfFile* f);
dcfFile* dcfCheckParam(dcfFile* f);
dcfFile* dcfCreateParam(const complibFileRef* ref);
uint32_t dcfInitParam(dcfFile* f);
uint32_t dcfGetFileFormat(dcfFile* f, uint32_t* out);
uint32_t dcfGetNumberOfIFDs(dcfFile* f, int32_t* out);
uint32_t dcfGetByteOrder(dcfFile* f, uint16_t* out);
uint32_t dcfIsSameByteOrder(dcfFile* f);

// ---- tag directories ----
uint32_t dcfTagOpenIFD(dcfFile* f, int32_t n, dcfIfd** out);
uint32_t dcfTagOpenSubIFD(dcfIfd* ifd, uint16_t tag, dcfIfd** out);
uint32_t dcfTagOpenSubIFDbyDirEntry(dcfIfd* ifd, const dcfTagEntry* entry, dcfIfd** out);
uint32_t dcfTagOpenNextIFD(dcfIfd* ifd, dcfIfd** out);
uint32_t dcfTagGetIFDEntryCount(dcfIfd* ifd, uint32_t* out);
uint32_t dcfTagFindEntry(dcfIfd* ifd, uint16_t tag, dcfTagEntry* out);
uint32_t dcfTagFindNextEntry(dcfIfd* ifd, dcfTagEntry* out);
uint32_t dcfTagGetValue(dcfIfd* ifd, const dcfTagEntry* entry, void* buffer);
// The bytes dcfTagGetValue would deliver for the entry, checked against the data first: the
// codes dcfTagGetValue would give for the entry's type and extent, without reading the values.
uint32_t dcfTagGetValueSize(dcfIfd* ifd, const dcfTagEntry* entry, uint64_t* size);
uint32_t dcfTagCloseIFD(dcfIfd* ifd);
uint32_t dcfTypeSize(uint16_t type);

// ---- image queries and reading ----
uint32_t dcfGetImageSize(dcfFile* f, int32_t* width, int32_t* height, int32_t n);
uint32_t dcfGetNumberOfChannels(dcfFile* f, int32_t* out, int32_t n);
uint32_t dcfGetSamplePrecision(dcfFile* f, int32_t* out, int32_t n);
uint32_t dcfGetRectInfo(dcfFile* f, complibRect* rect, int32_t n);
uint32_t dcfGetCompression(dcfFile* f, int32_t* out, int32_t n);
uint32_t dcfGetColorSpace(dcfFile* f, int32_t* out, int32_t n);
uint32_t dcfSetColorSpace(dcfFile* f, int32_t code, int32_t n);
uint32_t dcfSetActualBitsPerSample(dcfFile* f, int32_t bits, int32_t n);
uint32_t dcfGetLinesAsDecodingUnit(dcfFile* f, int32_t* out, int32_t n);
uint32_t dcfGetScaleOutputLevel(dcfFile* f, int32_t* out, int32_t n);
uint32_t dcfScaleOutputGetImageSize(dcfFile* f, int32_t* width, int32_t* height, int32_t n, int32_t level);
uint32_t dcfReadFile(dcfFile* f, complibRect* rect, int32_t lines, int32_t n);
uint32_t dcfScaleOutputReadFile(dcfFile* f, complibRect* rect, int32_t lines, int32_t n, int32_t level);
uint32_t dcfReadJPEGMarkerData(dcfFile* f, uint8_t* buffer, uint32_t size, uint32_t* count);
uint32_t dcfFindJPEGMarkerCode(dcfFile* f, int mode, uint16_t marker, uint32_t* length);

// ---- writing ----
uint32_t dcfCreateFile(const complibFileRef* folder, const char* leaf, uint32_t creator, uint32_t type,
                       uint32_t createFlags, dcfFile** out);
uint32_t dcfSetFileFormat(dcfFile* f, uint32_t format);
uint32_t dcfSetCompression(dcfFile* f, uint16_t compression, int32_t n);
uint32_t dcfSetJPEGSubsamplingFactor(dcfFile* f, uint32_t code, int32_t n);
uint32_t dcfSetJPEGQuantizationFactor(dcfFile* f, int32_t quality, int32_t n);
uint32_t dcfWriteJPEGMarkerSegment(dcfFile* f, uint16_t marker, const uint8_t* payload, uint32_t length);
uint32_t dcfWriteFile(dcfFile* f, const complibRect* rect, int32_t lines, int32_t n);
uint32_t dcfCreateTagData(dcfFile* f, const uint8_t** data, uint32_t* length);

uint32_t dcfTagCreateRootIFD(dcfFile* f, dcfIfd** out);
uint32_t dcfTagAddEntry(dcfIfd* ifd, uint16_t tag, uint16_t type, uint32_t count, const void* values);
uint32_t dcfTagAddImgEntry(dcfIfd* ifd, uint16_t tag, uint16_t type, uint32_t count, const void* values,
                           uint16_t entryFlags);
uint32_t dcfTagAddPtrEntry(dcfIfd* ifd, uint16_t tag, uint32_t length, const void* bytes);
uint32_t dcfTagCreateSubIFD(dcfIfd* ifd, uint16_t tag, dcfIfd** out);
uint32_t dcfTagCreateNextIFD(dcfIfd* ifd, dcfIfd** out);
uint32_t dcfTagCreateMakerNotes(dcfIfd* ifd, dcfIfd** out);
uint32_t dcfTagCloseMakerNotes(dcfIfd* ifd);
uint32_t dcfTTAGWriteRootIFD(dcfIfd* root);
