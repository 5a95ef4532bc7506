// Images of bundle resources, decoded once per path and shared (QImage copies share their
// pixels until one is written). Controls and add-on entries ask for the same few icons many
// times while the window is built, and a bundle's resources do not change while it is loaded.
#pragma once

#include <QImage>
#include <QString>

class ResourceImageCache {
public:
    ResourceImageCache() = delete;

    // The image in the file at `path`; null when it cannot be read (remembered too).
    static QImage image(const QString& path);
};
