// Support layer of the still-image codec: status codes, 16-byte aligned memory blocks,
// byte order helpers, temporary names, the file layer, the bit-stream record and the
// rectangle record that describes every pixel buffer entering or leaving the codec.
//
// Everything here is plain C-style code over plain records: the codec must be usable
// from any thread without global state, so records carry all state and every function
// reports through a 32-bit status code (or a count, where a row of the interface says so).
#pragma once

#include <cstddef>
#include <cstdint>

// ---- status codes ---------------------------------------------------------------------
enum : uint32_t {
    COMPLIB_OK = 0x00000000u,
    COMPLIB_E_FAIL = 0xC0000000u,          // platform refused, copy fell short, already exists
    COMPLIB_E_STATE = 0xC0000001u,         // not allowed in the current state / format
    COMPLIB_E_NOFILE = 0xC0000002u,        // file does not exist, bad name, cannot be opened
    COMPLIB_E_NOFOLDER = 0xC0000003u,
    COMPLIB_E_NOJPEG = 0xC0000005u,        // handle holds no JPEG stream
    COMPLIB_E_NOMEMORY = 0xC0000008u,
    COMPLIB_E_NULL = 0xC0000009u,          // missing record or pointer, bad handle
    COMPLIB_E_WRITEPROTECT = 0xC0000013u,
    COMPLIB_E_SEEK = 0xC0000019u,
    COMPLIB_E_WRITE = 0xC000001Du,
    COMPLIB_E_READ = 0xC000001Eu,
    COMPLIB_E_ARG = 0xC0000057u,
    COMPLIB_E_NOUNIT = 0xC00000FDu,
    COMPLIB_E_UNSUPPORTED = 0xC00000FEu,
    COMPLIB_E_MALFORMED = 0xC0000109u,
    COMPLIB_E_NOTFOUND = 0xC0000300u,
    COMPLIB_E_OPEN = 0xC0000301u,
    COMPLIB_E_NOMORE = 0xC0000302u,
    COMPLIB_E_LOCAL = 0xFFFFFFFFu,          // -1: local refusals and failed counts
};

// Largest block the codec asks for in one piece. Sizes come from untrusted files, so
// every computed size is checked against this before it reaches the allocator.
constexpr uint64_t COMPLIB_MAX_ALLOC = uint64_t(1) << 31;

// ---- memory -----------------------------------------------------------------------------
void* complibMemAlloc(uint64_t size);
// A zeroed block, released with complibMemFree. Meant for large working stores: fresh
// pages are not cleared twice, and they come in huge pages where the system allows it.
void* complibMemAllocZeroed(uint64_t size);
uint32_t complibMemFree(void* block);
void* complibMemReAlloc(void* block, uint64_t size);

// ---- byte order and small helpers ------------------------------------------------------------
uint16_t complibSwapInt16(uint16_t v);
uint32_t complibSwapInt32(uint32_t v);
uint32_t complibMemToVal(const uint8_t* bytes, int count);
uint8_t* complibValToMem(uint8_t* buffer, int count, uint32_t value);
int complibLibCmemcmp(const void* a, const void* b, size_t n);
void* complibLibCmemmove(void* dst, const void* src, size_t n);
int complibLibCstrcmp(const char* a, const char* b);

// ---- file names -------------------------------------------------------------------------------
// The platform file reference is an absolute POSIX path here.
constexpr size_t COMPLIB_PATH_MAX = 4096;
struct complibFileRef {
    char path[COMPLIB_PATH_MAX];
};

struct complibFileName {
    complibFileRef ref;     // the file itself, or the folder that is to hold it (name set)
    char* name;             // leaf name inside ref when the file does not exist yet; owned
    uint8_t finderInfo[16]; // type (4), creator (4), 8 bytes of further flags
};

uint32_t complibTmpnam(complibFileName* rec);
uint32_t complibCreateTmpFileName(complibFileName* dst, const complibFileName* templ);
uint32_t complibMacCreateFileNameFromFsRef(complibFileName* rec, const complibFileRef* folder,
                                           const char* name, uint32_t creator, uint32_t type);
void complibMacReleaseFileName(complibFileName* rec);
int32_t complibMacGetFsRef(complibFileRef* dst, const complibFileName* rec);
char* complibMacCopyLastPath(complibFileRef* folderOut, const complibFileName* rec);
// Builds a reference from a path (made absolute); false when it is too long or empty.
bool complibMakeFileRef(complibFileRef* ref, const char* path);

// ---- file layer ---------------------------------------------------------------------------------
int32_t complibOpenFile(complibFileName* rec, int mode);
int32_t complibCreateFile(complibFileName* rec);
int32_t complibReadFile(int32_t fork, void* buffer, int32_t n);
int32_t complibWriteFile(int32_t fork, const void* buffer, int32_t n);
int64_t complibSeekFile(int32_t fork, int64_t offset, int whence);
int64_t complibGetFileSize(complibFileName* rec);
uint32_t complibCloseFile(int32_t fork);
uint32_t complibDeleteFile(complibFileName* rec);
uint32_t complibRenameFile(const complibFileName* newName, complibFileName* existing);

// ---- bit stream -----------------------------------------------------------------------------------
enum : uint32_t {
    COMPLIB_BS_READ = 0x02,
    COMPLIB_BS_WRITE = 0x04,
    COMPLIB_BS_BYTEADDR = 0x08,
    COMPLIB_BS_MEMORY = 0x10,
};
constexpr int32_t COMPLIB_BS_WINDOW = 4096;

struct complibBitstream {
    uint8_t* windowStart;   // caller's 4096-byte window of the generic bit writer
    uint8_t* memData;       // memory read: next byte; memory write: the output block
    uint64_t memSize;       // memory read: source size; memory write: bytes written
    uint32_t bitBuffer;
    uint8_t* windowCur;
    const uint8_t* memBase; // memory read: first byte
    int64_t memPos;         // memory read: bytes consumed; memory write: growth step
    uint8_t* windowEnd;
    int64_t fileStart;      // file read: offset where the data of interest begins
    int64_t fileEnd;        // file read: offset just past the data
    int64_t totalLoaded;
    int32_t forkRef;        // open file descriptor, 0 none, -1 after a failed open
    uint64_t memCapacity;
    int32_t bufValid;
    int32_t bitCount;
    uint32_t flags;
    int32_t bufPos;
    int32_t errorState;
    complibFileName fileName;
    // The byte buffer: the record's own 4096 bytes unless the owner points it at a
    // larger one (the JPEG handles use 65536 bytes).
    uint8_t* buffer;
    int32_t bufferSize;
    uint8_t ownBuffer[4096];
};

// Points the stream at its own buffer unless the owner gave a larger one.
void complibBitstreamPrepare(complibBitstream* bs);

uint32_t complibOpenBitstreamFile(complibBitstream* bs);
uint32_t complibCreateBitstreamFile(complibBitstream* bs);
uint32_t complibAppendBitstreamFile(complibBitstream* bs);
uint32_t complibInitBitstreamMemory(complibBitstream* bs);
uint32_t complibCloseBitstreamFile(complibBitstream* bs);
int32_t complibOpenBitstreamFileExt(complibBitstream* bs);
int32_t complibAppendBitstreamFileExt(complibBitstream* bs);
uint32_t complibCloseBitstreamFileExt(complibBitstream* bs);
int64_t complibReadBitstreamFile(complibBitstream* bs, void* dst, int64_t n);
int64_t complibWriteBitstreamFile(complibBitstream* bs, const void* src, int64_t n);
int64_t complibSeekBitstreamFile(complibBitstream* bs, int64_t offset, int whence);
uint32_t complibDupBitstreamFile(complibBitstream* dst, complibBitstream* src, int64_t offset, int64_t n);
uint32_t complibBSGetBlock(complibBitstream* bs, void* dst, uint32_t n, uint32_t* count);

uint32_t complibGetBits(complibBitstream* bs, int n);
uint32_t complibShowBits(complibBitstream* bs, int n);
void complibFlushGetBits(complibBitstream* bs, int n);
uint32_t complibGetByteAligned(complibBitstream* bs);
int64_t complibGetBitAddress(const complibBitstream* bs);
int32_t complibPutBits(complibBitstream* bs, uint32_t value, int n);
int32_t complibPutByteAligned(complibBitstream* bs);
uint32_t complibFlushPutBits(complibBitstream* bs);

// ---- rectangles -----------------------------------------------------------------------------------
struct complibRect {
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    int32_t bitsPerPixel;
    int32_t channels;
    int32_t bitsPerChannel;
    uint8_t* data;
    uint32_t allocSize;
};

complibRect* complibRectAlloc(complibRect* rect);
uint32_t complibRectFree(complibRect* rect);
uint32_t complibRectResize(complibRect* rect, int32_t width, int32_t height, int32_t channels, int32_t bitsPerChannel);
uint8_t* complibRectGetAddress(const complibRect* rect, int32_t x, int32_t y);
uint32_t complibRectCopy(complibRect* dst, const complibRect* src, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                         int32_t w, int32_t h);
uint32_t complibRectGetPluralChannel(complibRect* dst, const complibRect* src, uint32_t code, int32_t dx, int32_t dy,
                                     int32_t sx, int32_t sy, int32_t w, int32_t h);
uint32_t complibRectGetChannel(complibRect* dst, const complibRect* src, int32_t channel, int32_t dx, int32_t dy,
                               int32_t sx, int32_t sy, int32_t w, int32_t h);
uint32_t complibRectLevelShift(complibRect* dst, const complibRect* src, int32_t dx, int32_t dy, int32_t sx,
                               int32_t sy, int32_t w, int32_t h);
uint32_t complibRectAdjustDynamicRange(complibRect* dst, const complibRect* src, int32_t dx, int32_t dy, int32_t sx,
                                       int32_t sy, int32_t w, int32_t h);
uint32_t complibRectGetBit(complibRect* dst, const complibRect* src, int bit);
int32_t complibRectReverseBits(complibRect* rect);
uint32_t complibRectSwapRBData(complibRect* rect, int32_t x, int32_t y, int32_t w, int32_t h);
