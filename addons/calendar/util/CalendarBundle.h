// The calendar add-on's main bundle and its resources (localised strings, property lists,
// images). The bundle is the one the calendar's classes were loaded from; code that links the
// classes directly (the tests) finds the staged main bundle in the application's add-on
// folder instead.
#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace platform {
class Bundle;
}
class GXPartsImage;

class CalendarBundle {
public:
    CalendarBundle() = delete;

    static constexpr const char* kAddOnId = "Calendar";
    static constexpr const char* kMainBundleName = "kslmqcalendarmain.plugin";

    // Null when neither is found.
    static std::shared_ptr<platform::Bundle> bundle();
    // The text of `key`; `fallback` (the key itself when none) when it is missing.
    static QString localizedString(const QString& key, const QString& fallback = {});
    // Empty when the resource is missing.
    static QString pathForResource(const QString& name, const QString& type);
    static std::shared_ptr<GXPartsImage> partsImage(const QString& baseName, const QString& type = QStringLiteral("png"));
};
