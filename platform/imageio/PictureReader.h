// Qt's image reader over a picture from the user's folders. The file is opened only when it
// is a regular file (RegularFile): a FIFO, a device or a socket under a picture's name gives
// a reader without a device, which cannot read, tells no size and decodes nothing, instead of
// one whose opening waits for a writer for good. A picture whose decoded pixels would pass
// ImageSource::kMaxDecodedBytes (at the size asked for) is refused before it is decoded.
//
// The API is QImageReader's; read() is this class's own (it is not virtual there), so the
// reader must be used as a PictureReader.
#pragma once

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <memory>

namespace platform {

namespace detail {
// Made before the reader and destroyed after it: the reader's handler may still touch the
// device as it goes.
struct PictureFile {
    std::unique_ptr<QFile> file;
};
} // namespace detail

class PictureReader : private detail::PictureFile, public QImageReader {
public:
    explicit PictureReader(const QString& path);
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // Whether the path named a regular file that could be opened.
    bool opened() const { return file != nullptr; }
    // The picture, or a null image (error() and errorString() say why) when the file is not
    // a regular file, no reader takes it, or its pixels would be too many.
    QImage read();

    // The whole picture as QImage(path) gives it, or a null image.
    static QImage readImage(const QString& path);
};

} // namespace platform
