/*
 * Finds the add-on's bundle and reads its texts, pictures and property lists. The lookups go
 * through bundle(), so a bundle set for testing takes effect in all of them, and without a bundle
 * they fall back to the key, an empty path, a null image or no list.
 */
#include "addons/person/support/PersonBundle.h"

#include "controls/appearance/GXPartsImage.h"

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

#include <QMutex>

namespace {

QMutex g_lock;
// Both users hold g_lock while they touch this pointer.
std::shared_ptr<platform::Bundle>& testingBundle()
{
    static std::shared_ptr<platform::Bundle> bundle;
    return bundle;
}

} // namespace

std::shared_ptr<platform::Bundle> PersonBundle::bundle()
{
    {
        QMutexLocker guard(&g_lock);
        if (testingBundle())
            return testingBundle();
    }
    // Looked up on the first call that finds no test bundle, then kept for the life of the
    // program, a null result included. C++ initialises a local static once even with several
    // threads, so the lock is not needed here.
    static const std::shared_ptr<platform::Bundle> own = platform::Bundle::bundleForClass(QStringLiteral("PersonMain"));
    return own;
}

void PersonBundle::setBundleForTesting(std::shared_ptr<platform::Bundle> bundle)
{
    QMutexLocker guard(&g_lock);
    // Passing null brings back the add-on's own bundle.
    testingBundle() = std::move(bundle);
}

QString PersonBundle::localizedString(const char* key)
{
    const QString name = QString::fromLatin1(key);
    const std::shared_ptr<platform::Bundle> own = bundle();
    return own ? own->localizedString(name) : name;
}

QString PersonBundle::resourcePath(const QString& name, const QString& type)
{
    const std::shared_ptr<platform::Bundle> own = bundle();
    return own ? own->pathForResource(name, type) : QString();
}

QImage PersonBundle::image(const QString& fileName)
{
    const QString path = resourcePath(fileName, QString());
    return path.isEmpty() ? QImage() : QImage(path);
}

std::shared_ptr<GXPartsImage> PersonBundle::partsImage(const QString& baseFileName)
{
    return GXPartsImage::partsImageWithBaseFileName(baseFileName, QStringLiteral("png"), bundle());
}

std::optional<QVariantMap> PersonBundle::propertyList(const QString& name)
{
    const QString path = resourcePath(name, QStringLiteral("plist"));
    if (path.isEmpty())
        return std::nullopt;
    return platform::PropertyList::readDictionaryFile(path);
}
