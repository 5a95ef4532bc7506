// A face image of the face identification library as an object that can be archived,
// and the makers of the library's image records: the source picture converted from a
// 4-byte-per-pixel buffer, and the empty buffer of a normalised face.
#pragma once

#include "facematch/api/MNL.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

class MNLWImage : public platform::Object, public platform::Archivable {
public:
    // The library's normalised face: 96 x 120 grey, one byte per pixel.
    static constexpr int32_t kFaceWidth = 96;
    static constexpr int32_t kFaceHeight = 120;
    static constexpr int32_t kFaceBytes = kFaceWidth * kFaceHeight;

    MNLWImage() = default;
    // Copies the record's fields and, when it has data, its stride x height bytes.
    explicit MNLWImage(const MNLfaceImage* record);

    // A library source image from a buffer of width x height pixels of 4 bytes each
    // (`bytesPerRow` bytes a row): the first three bytes of every pixel kept, rows packed
    // and stored bottom-up. Null when memory runs out or the buffer cannot be such a picture.
    static MNLimage* newImageWithWidth(int32_t width, int32_t height, int32_t plane, int32_t bytesPerRow,
                                       bool order, int64_t dataSize, const uint8_t* data);
    static void deleteImage(MNLimage* image);
    // All fields 0 and a zeroed buffer of kFaceBytes; null when memory runs out.
    static MNLfaceImage* createNormalizeFaceImage();
    static void deleteNormalizeFaceImage(MNLfaceImage* image);

    // Writes the fields into a normalised-face record and, when it has data, the pixels
    // (at most kFaceBytes, the size of such a record's buffer).
    void getNormalizeFaceImage(MNLfaceImage* record) const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    // A keyed archive holding the image under "normalImage"; empty for none.
    static QByteArray encodeFaceImage(const MNLWImage* image);
    // The image of such an archive; null for none or for an archive that is not one.
    static std::unique_ptr<MNLWImage> decodeFaceImage(const QByteArray& data);

    int32_t width = 0;
    int32_t height = 0;
    int32_t plane = 0;
    int32_t stride = 0;
    bool order = false;
    QByteArray buf;
};
