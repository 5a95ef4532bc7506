// The add-on's own bundle (kslmqpersonmain.plugin) and what it holds: localised texts by key,
// pictures, the five-state button images and the shipped property lists.
#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class GXPartsImage;

namespace platform {
class Bundle;
}

class PersonBundle {
public:
    PersonBundle() = delete;

    // The bundle of the add-on's classes; null when they were not loaded from one.
    static std::shared_ptr<platform::Bundle> bundle();
    // Tests that build the add-on's classes into their own program name the staged bundle.
    static void setBundleForTesting(std::shared_ptr<platform::Bundle> bundle);

    // The text of the key, the key itself when the bundle has none.
    static QString localizedString(const char* key);
    static QString resourcePath(const QString& name, const QString& type);
    static QImage image(const QString& fileName);
    static std::shared_ptr<GXPartsImage> partsImage(const QString& baseFileName);
    // A shipped property list of the bundle's resources ("Resource", "PersonRelationship").
    static std::optional<QVariantMap> propertyList(const QString& name);
};
