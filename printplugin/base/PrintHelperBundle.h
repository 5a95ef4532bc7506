// The print plug-in's own bundle and its resources: localised strings, property lists and
// images. The bundle is the one the plug-in's classes were loaded from; code that links the
// plug-in's classes directly (its tests) finds the staged plug-in in the application's
// built-in plug-ins folder instead.
#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace platform {
class Bundle;
}
class GXPartsImage;

class PrintHelperBundle {
public:
    PrintHelperBundle() = delete;

    static constexpr const char* kPlugInName = "kslmqprinthelper.plugin";

    // Null when neither is found.
    static std::shared_ptr<platform::Bundle> bundle();
    // The text of `key`; `fallback` when the bundle or the key is missing.
    static QString localizedString(const QString& key, const QString& fallback = {});
    // Empty when the resource is missing.
    static QString pathForResource(const QString& name, const QString& type);
    static QImage image(const QString& name, const QString& type = QStringLiteral("png"));
    static std::shared_ptr<GXPartsImage> partsImage(const QString& baseName, const QString& type = QStringLiteral("png"));
};
