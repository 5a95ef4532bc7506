// The plug-in's own resources: five-state button images, single images and the texts of its
// string table, looked up in the bundle that holds the viewer's classes.
#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <memory>

class GXPartsImage;

namespace platform {
class Bundle;
}

class DetailViewBundle {
public:
    DetailViewBundle() = delete;

    static std::shared_ptr<platform::Bundle> bundle();
    // "<base>_N.png" ... "<base>_D.png" of the plug-in.
    static std::shared_ptr<GXPartsImage> partsImage(const QString& baseName);
    // A caller's image set {"BaseFileName", "Extension", "BundlePath"}; null when the bundle
    // at that path cannot be opened.
    static std::shared_ptr<GXPartsImage> partsImageFromDictionary(const QVariantMap& dictionary);
    // "<name>.png" of the plug-in; null when missing.
    static QImage image(const QString& name);
    // The text of `key` (the key itself when the table lacks it).
    static QString localizedString(const QString& key);
};
