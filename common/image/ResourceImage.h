// An image that is either given ready-made or named by the file it is in. A file's image is
// decoded when it is first painted or asked for (once per file for the process, through
// ResourceImageCache), so building a control or reading an add-on's attributes decodes nothing;
// its size comes from the file's header. Copies are cheap. In a QVariant it converts to QImage.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QSizeF>
#include <QString>

class ResourceImage {
public:
    ResourceImage() = default;
    // Implicit, so that a QImage goes wherever a ResourceImage is taken.
    ResourceImage(const QImage& image);
    // The image in the file at `path`, read when needed.
    static ResourceImage fromFile(const QString& path);

    // The file it is read from; empty for a ready-made image.
    QString path() const { return m_path; }
    // True when there is no image: a null ready-made one, or a file missing or not an image
    // (its header is read, the pixels are not).
    bool isNull() const;
    QImage image() const;
    // Without decoding a file's pixels; (0, 0) when null, as QImage gives.
    QSize size() const;
    QSizeF deviceIndependentSize() const;

    // Equal when they show the same pixels, as QImage compares; the same file is not decoded.
    friend bool operator==(const ResourceImage& a, const ResourceImage& b);
    friend bool operator!=(const ResourceImage& a, const ResourceImage& b) { return !(a == b); }

    // The image a QVariant holds, whether a QImage, a QPixmap or a ResourceImage; nothing for
    // any other value.
    static ResourceImage fromVariant(const QVariant& value);

private:
    QString m_path;
    QImage m_image;
};

Q_DECLARE_METATYPE(ResourceImage)
