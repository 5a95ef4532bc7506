// The gallery's own resources, looked up in the bundle that holds its classes.
#pragma once

#include <QString>

#include <memory>

class GXPartsImage;

class ArtletBundle {
public:
    ArtletBundle() = delete;
    static std::shared_ptr<GXPartsImage> partsImage(const QString& baseName);
    // The text of `key`; the key itself when the table lacks it.
    static QString localizedString(const QString& key);
    // "CFBundleVersion" of the bundle; empty outside it.
    static QString version();
};
