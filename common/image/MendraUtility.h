// The buffers handed to the outside automatic image-correction engine: a picture as a
// Windows device-independent bitmap (a 40-byte BITMAPINFOHEADER and the pixel rows) and its
// EXIF data as a JPEG APP1 segment, either the JPEG file's own or one built from a TIFF
// file's primary and EXIF directories; and the save of the corrected picture.
//
// Every size and offset read from a file is checked against the data's length before use: a
// file that does not hold what its offsets claim yields no APP1 block, never a read beyond it.
#pragma once

#include "common/util/FileUtility.h"

// The engine's own header of the bitmap (platform/mendra/BitmapInfoHeader.h), which this library
// fills but whose engine it does not link.
struct tagBITMAPINFOHEADER;
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <vector>

// What the APP1 builder notes while it measures and copies a TIFF's directories.
struct MendraExifWork {
    static constexpr qint64 kBlockBytes = 65536;
    std::vector<uint8_t> primary = std::vector<uint8_t>(kBlockBytes);
    std::vector<uint8_t> exif = std::vector<uint8_t>(kBlockBytes);
    uint8_t header[8] = {};
    qint64 exifOffset = -1;            // the EXIF directory's offset in the source; -1: none
    qint64 entryArea = 0;              // 2 + 12 × entries of the directory measured last
    qint64 exifPointerValueAt = -1;    // where the EXIF pointer's value lies in the primary block
};

class MendraUtility {
public:
    MendraUtility() = delete;

    static constexpr uint16_t kExifPointerTag = 0x8769;

    static bool isJpegFile(const QString& path);
    static bool isTiffFile(const QString& path);
    // The APP1 block of a JPEG or TIFF file (by its name); empty for none.
    static QByteArray app1AtPath(const QString& path);
    // Always 0; `app1` is set only when the segment is found.
    static int getExifInfoFromJpegFile(const QString& path, QByteArray* app1);
    // 1 out of memory, 2 unreadable, else the builder's answer.
    static int getExifInfoFromTiffFile(const QString& path, QByteArray* app1);
    // 2 for no source, 1 when the block cannot be allocated, 0 otherwise (also when nothing
    // was built: `app1` is then empty).
    static int makeTiffExifAPP1(const QByteArray& tiff, QByteArray* app1);
    // One pass over the directory at `directoryOffset` of `data`: measures its block (the
    // entries, the link and the values they point to) and notes the EXIF pointer, or moves
    // every out-of-line offset down by `amount`. Answers the block's size, 0 when the
    // directory does not fit or its values lie where they cannot.
    static qint64 getSizeOrChangeOffsetIFD(uint8_t* data, qint64 length, qint64 directoryOffset, qint64 amount,
                                           bool littleEndian, MendraExifWork* work, bool getSize);
    static int sizeOfType(int type);
    static void convWORD_LB(uint16_t* value);
    static void convDWORD_LB(uint32_t* value);

    // The picture as a bitmap: the header (freed with releaseBitmapInfoHeader) and the pixels,
    // which belong to the returned picture and stay valid while it lives unchanged.
    static QImage newNSImageWithBitmapInfoHeader(const QString& path, BITMAPINFOHEADER** ppBMPIH, uchar** ppDIBData,
                                                 int width, int height, QVariantMap* outMetadata);
    static QImage newNSImageWithBitmapInfoHeader(const QString& path, BITMAPINFOHEADER** ppBMPIH, uchar** ppDIBData,
                                                 int width, int height);
    static QImage newNSImageWithBitmapInfoHeaderFromCGImage(const QImage& image, const QVariantMap* metadata,
                                                            BITMAPINFOHEADER** ppBMPIH, uchar** ppDIBData, int width,
                                                            int height);
    static void releaseBitmapInfoHeader(BITMAPINFOHEADER* header);

    static bool saveImage(const QImage& image, const QString& path, const QVariantMap& metaData,
                          const QVariantMap* orgImgMetadata, FileError* err);
    static bool saveImage(const QImage& image, const QString& path, const QVariantMap& metaData,
                          const QVariantMap* orgImgMetadata);
};
