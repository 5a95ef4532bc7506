#include "platform/imageio/PictureReader.h"

#include "platform/core/RegularFile.h"
#include "platform/imageio/ImageSource.h"

namespace platform {

PictureReader::PictureReader(const QString& path)
    : detail::PictureFile {RegularFile::open(path)}
{
    if (file)
        setDevice(file.get());
}

QImage PictureReader::read()
{
    if (!file)
        return {};
    // The decoded size: what was asked for, else the clip, else the stored picture.
    QSize out = scaledSize();
    if (!out.isValid())
        out = clipRect().isValid() ? clipRect().size() : size();
    if (out.isValid() && qint64(out.width()) * out.height() * 4 > ImageSource::kMaxDecodedBytes)
        return {};
    return QImageReader::read();
}

QImage PictureReader::readImage(const QString& path)
{
    return PictureReader(path).read();
}

} // namespace platform
