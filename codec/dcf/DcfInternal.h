// Helpers shared by the container layer's files; not part of the codec's interface.
#pragma once

#include "codec/dcf/dcf.h"

constexpr uint32_t DCF_MAX_IFDS = 1024;

uint32_t dcfOpenSource(dcfFile* f);
// Positions relative to the base position (mode 0) or the current one (mode 1).
void dcfSeek(dcfFile* f, int64_t pos, int mode);
// Reads at the current position; returns the bytes delivered (never past the source).
int64_t dcfRead(dcfFile* f, void* buffer, int64_t n);
// Reads at an absolute position of the source without moving the read position.
int64_t dcfReadAt(dcfFile* f, int64_t absolute, void* buffer, int64_t n);
bool dcfRead16(dcfFile* f, uint16_t* v);
bool dcfRead32(dcfFile* f, uint32_t* v);
// True when [offset, offset + size) lies inside the TIFF data (L bytes from the base).
inline bool dcfInside(const dcfFile* f, uint64_t offset, uint64_t size)
{
    return f->limit >= 0 && offset <= uint64_t(f->limit) && size <= uint64_t(f->limit) - offset;
}
uint32_t dcfTIFFGetDirectoryEntry(dcfFile* f, dcfTagEntry* e);
uint32_t dcfFirstPass(dcfFile* f, dcfIfdRecord* rec);
uint32_t dcfSecondPass(dcfFile* f, dcfIfdRecord* rec);
uint32_t dcfIsIFDInitialized(dcfFile* f, dcfIfdRecord* rec);
uint32_t dcfTagReadValues(dcfFile* f, const dcfTagEntry* e, void* buffer, uint64_t maxBytes);
void dcfTIFFCleanUp(dcfFile* f, dcfIfdRecord* rec);
void dcfJPEGCleanUp(dcfFile* f, dcfIfdRecord* rec);
void dcfInitIfdRecord(dcfIfdRecord* r);
dcfIfd* dcfTAGCreateIFDParam();

// TIFF reader (DcfTiffRead.cpp)
uint32_t dcfTIFFReadFile(dcfFile* f, dcfIfdRecord* rec, complibRect* rect, int32_t lines);
uint32_t dcfTIFFScaleOutputReadFile(dcfFile* f, dcfIfdRecord* rec, complibRect* rect, int32_t lines, int32_t r);
uint32_t dcfTIFFGetLinesAsDecodingUnit(dcfFile* f, dcfIfdRecord* rec, int32_t* out);
uint32_t dcfTIFFScaleOutputGetImageSize(dcfFile* f, dcfIfdRecord* rec, int32_t* w, int32_t* h, int32_t r);

// Writers (DcfWrite.cpp, DcfTiffWrite.cpp)
uint32_t dcfCloseWriteHandle(dcfFile* f);
uint32_t dcfTIFFWriteProlog(dcfFile* f);
uint32_t dcfTIFFSetColorSpace(dcfFile* f, int32_t code, int32_t n);
uint32_t dcfTIFFWriteFile(dcfFile* f, const complibRect* rect, int32_t lines, int32_t n);
uint32_t dcfTIFFWriteEpilog(dcfFile* f);
void dcfReleaseTree(dcfIfd* ifd);
