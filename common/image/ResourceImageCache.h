// Images of bundle resources, decoded once per path and shared (QImage copies share their
// pixels until one is written). Controls and add-on entries ask for the same few icons many
// times while the window is built, and a bundle's resources do not change while it is loaded.
#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class ResourceImageCache {
public:
    ResourceImageCache() = delete;

    // The image in the file at `path`; null when it cannot be read (remembered too).
    static QImage image(const QString& path);
    // The pixel size of that image from the file's header alone (or from the image when it
    // is decoded already); invalid when the file is missing or not an image.
    static QSize size(const QString& path);
    // The size the image paints at, as QImage::deviceIndependentSize() of the decoded image.
    static QSizeF deviceIndependentSize(const QString& path);
    // Whether image() has decoded that file yet (for tests and diagnostics).
    static bool isDecoded(const QString& path);
};
