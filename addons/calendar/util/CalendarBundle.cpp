/*
 * Finds the calendar's main bundle and serves text, file paths and images out of it. The lookups
 * go through bundle(), whose search runs once per process, so a failed search is remembered as
 * well.
 */
#include "addons/calendar/util/CalendarBundle.h"

#include "controls/appearance/GXPartsImage.h"

#include "platform/core/Bundle.h"
#include "platform/core/StandardFolders.h"

#include <QDir>

namespace {

// Any class of the add-on that registers itself.
const QString kAnchorClass = QStringLiteral("CalendarMain");

} // namespace

std::shared_ptr<platform::Bundle> CalendarBundle::bundle()
{
    static const std::shared_ptr<platform::Bundle> found = [] {
        std::shared_ptr<platform::Bundle> own = platform::Bundle::bundleForClass(kAnchorClass);
        // The anchor class can be linked into another binary, so its bundle counts only if the
        // path ends in the main bundle's name.
        if (own && own->bundlePath().endsWith(QLatin1String(kMainBundleName)))
            return own;
        const QString staged = QDir(platform::StandardFolders::applicationFolder())
                                   .filePath(QStringLiteral("AddOn/Calendar/") + QLatin1String(kMainBundleName));
        return platform::Bundle::open(staged);
    }();
    return found;
}

QString CalendarBundle::localizedString(const QString& key, const QString& fallback)
{
    const std::shared_ptr<platform::Bundle> b = bundle();
    // Tests for null, not empty: an explicit empty fallback is shown as blank text instead of the
    // key.
    const QString shown = fallback.isNull() ? key : fallback;
    return b ? b->localizedString(key, shown) : shown;
}

QString CalendarBundle::pathForResource(const QString& name, const QString& type)
{
    const std::shared_ptr<platform::Bundle> b = bundle();
    return b ? b->pathForResource(name, type) : QString();
}

std::shared_ptr<GXPartsImage> CalendarBundle::partsImage(const QString& baseName, const QString& type)
{
    return GXPartsImage::partsImageWithBaseFileName(baseName, type, bundle());
}
