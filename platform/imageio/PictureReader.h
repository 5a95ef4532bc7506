// Qt's image reader over a picture from the user's folders, or one held in memory. The file is
// opened only when it is a regular file (RegularFile): a FIFO, a device or a socket under a
// picture's name gives a reader without a device, which cannot read, tells no size and decodes
// nothing, instead of one whose opening waits for a writer for good. What a decode would take
// is reckoned from the header before any reader reads it (DecodeProbe's verdict, at the size
// asked for): a picture whose header declares more than its data holds, whose decode would
// pass the probe's bound, or a JPEG decoded scan by scan of more scans or block visits than a
// decode may make, is refused before it is decoded, and the log names it.
//
// The API is QImageReader's; read() is this class's own (it is not virtual there), so the
// reader must be used as a PictureReader.
#pragma once

#include "platform/imageio/DecodeProbe.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <memory>

namespace platform {

namespace detail {
// Made before the reader and destroyed after it: the reader's handler may still touch the
// device as it goes, and the header is probed before the handler reads any of it.
struct PictureFile {
    std::unique_ptr<QIODevice> input;
    DecodeProbe probe;
};
} // namespace detail

class PictureReader : private detail::PictureFile, public QImageReader {
public:
    explicit PictureReader(const QString& path);
    // A picture held in memory; `name` names it in what the log says of it.
    PictureReader(const QByteArray& data, const QString& name);
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // Whether the path named a regular file that could be opened.
    bool opened() const { return input != nullptr; }
    // The picture, or a null image (error() and errorString() say why, or the log for a
    // refusal) when the file is not a regular file, no reader takes it, its header is
    // damaged or its decode would take too much.
    QImage read();
    // What the header says of the decodes the picture allows.
    const DecodeProbe& probe() const { return detail::PictureFile::probe; }

    // The whole picture as QImage(path) gives it, or a null image.
    static QImage readImage(const QString& path);
    static QImage readImage(const QByteArray& data, const QString& name);
};

} // namespace platform
