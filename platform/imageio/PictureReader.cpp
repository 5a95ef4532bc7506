/*
 * Each constructor fills the PictureFile base with an open device and the probe read from it, then
 * hands that device to the QImageReader base. read() asks the probe about the scaled size set by
 * then, so setScaledSize() must come first. Without a device, or on a refusal, the image is null.
 */
#include "platform/imageio/PictureReader.h"

#include "platform/core/RegularFile.h"

#include <QBuffer>

namespace platform {

namespace {

detail::PictureFile fileAt(const QString& path)
{
    detail::PictureFile f;
    f.input = RegularFile::open(path);
    if (f.input)
        f.probe = DecodeProbe::read(f.input.get(), path);
    return f;
}

detail::PictureFile bufferOf(const QByteArray& data, const QString& name)
{
    detail::PictureFile f;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    if (buffer->open(QIODevice::ReadOnly)) {
        f.probe = DecodeProbe::read(buffer.get(), name);
        // Moved only after the probe has read through `buffer`, which is null from here on.
        f.input = std::move(buffer);
    }
    return f;
}

} // namespace

PictureReader::PictureReader(const QString& path)
    : detail::PictureFile {fileAt(path)}
{
    // QImageReader does not take ownership: `input` keeps the device alive.
    if (input)
        setDevice(input.get());
}

PictureReader::PictureReader(const QByteArray& data, const QString& name)
    : detail::PictureFile {bufferOf(data, name)}
{
    if (input)
        setDevice(input.get());
}

QImage PictureReader::read()
{
    if (!input)
        return {};
    // The decoded size: what was asked for, else the stored picture (a clip is cut from the
    // whole picture).
    if (!detail::PictureFile::probe.allows(scaledSize(), DecodeProbe::Decoder::Reader, input.get()))
        return {};
    // Qualified, as a plain read() would call this method again without end.
    return QImageReader::read();
}

QImage PictureReader::readImage(const QString& path)
{
    return PictureReader(path).read();
}

QImage PictureReader::readImage(const QByteArray& data, const QString& name)
{
    return PictureReader(data, name).read();
}

} // namespace platform
