// The application's own resources: the texts of its windows and the images of its controls,
// from the application folder (the main bundle).
#pragma once

#include <QImage>
#include <QString>

#include <memory>

class GXPartsImage;

namespace platform {
class Bundle;
}

class HostBundle {
public:
    HostBundle() = delete;

    static std::shared_ptr<platform::Bundle> bundle();
    // The English text of the key when no table has it in the user's language; the key
    // itself when no table has it at all.
    static QString text(const QString& key);
    static QString text(const char* key) { return text(QLatin1String(key)); }
    // A PNG of the application's resources; null when it is missing.
    static QImage image(const QString& name);
    // The five state images of a control (base name + "_N", "_R", "_C", "_H", "_D").
    static std::shared_ptr<GXPartsImage> partsImage(const QString& baseName);
};
