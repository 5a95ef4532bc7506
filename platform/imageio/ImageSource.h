// Reading a picture file the way the rest of the system expects of its image layer: what
// kind of file it is, the property dictionary of its first image (pixel size, resolution,
// colour model and depth, orientation, and the file's metadata), and the first image itself,
// decoded as stored (no orientation applied) at full or at a reduced size.
//
// Decoding goes through Qt's image readers (JPEG, PNG, TIFF, GIF, BMP); a reduced picture is
// decoded at that size directly where the format allows it (JPEG scales while decoding),
// which keeps thumbnails of large photographs cheap. What a decode would take is reckoned
// from the header first (DecodeProbe): a file whose header declares more than its data can
// hold does not open, and a decode past the bound gives no picture.
#pragma once

#include "platform/imageio/DecodeProbe.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {

class ImageSource {
public:
    // None when no reader knows the file, or its header is damaged (it declares more than
    // the file holds: said in the log, naming the file).
    static std::unique_ptr<ImageSource> open(const QString& path);

    QString path() const { return m_path; }
    // The type identifier of the file's content (imageprops::kTypeJPEG, ...).
    QString typeIdentifier() const { return m_type; }
    int count() const { return m_count; }
    // The stored pixel size of the first image; invalid when the reader cannot tell.
    QSize size() const { return m_size; }
    QVariantMap properties() const;
    // The first image as stored. With a valid `scaledSize` the picture comes out at that size.
    // Palette pictures come out as grey or RGB(A); 16-bit pictures keep their 16 bits. A null
    // image when the decode would take more than DecodeProbe::kMaxBytes (said in the log).
    QImage decode(const QSize& scaledSize = QSize()) const;
    // What the header says of the decodes the file allows.
    const DecodeProbe& probe() const { return m_probe; }
    // For a JPEG: the quality (1 to 100 on the common scale of libjpeg's writers) whose
    // luminance table is nearest to the file's, so that a picture saved again can keep it.
    // 0 for other files or when the file holds no table.
    int jpegQuality() const;

    // The type identifier of a format name of Qt's readers ("jpeg" -> "public.jpeg").
    static QString typeIdentifierOfFormat(const QByteArray& format);
    static QByteArray formatOfTypeIdentifier(const QString& type);

private:
    ImageSource() = default;

    QString m_path;
    QByteArray m_format;
    QString m_type;
    int m_count = 0;
    QSize m_size;
    QImage::Format m_pixelFormat = QImage::Format_Invalid;
    DecodeProbe m_probe;
};

} // namespace platform
