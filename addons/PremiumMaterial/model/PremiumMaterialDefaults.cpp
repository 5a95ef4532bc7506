/*
 * Keeps one settings map for the whole process behind a mutex and moves it between memory and a
 * property list file. Loading replaces the whole map, while saving lays a copy of it over what the
 * file already holds. The mutex is not recursive and propertyPath() takes it, so loading and
 * saving ask for the path before they lock.
 */
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"

#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"

#include "platform/core/PropertyList.h"

#include <QFileInfo>

namespace {

// Saving drops these keys from its copy, so the values in a readable file stay: with "url" A in
// the file and B in memory, the file still holds A afterwards.
const char* const kNeverWritten[] = { "url", "connectTimeout", "receiveTimeout", "sendTimeout" };

} // namespace

PremiumMaterialDefaults& PremiumMaterialDefaults::sharedDefault()
{
    static PremiumMaterialDefaults instance;
    return instance;
}

QString PremiumMaterialDefaults::propertyPath()
{
    // Follows the host's data root, which a new host (or new preferences) may move.
    const QString folder = PremiumMaterialResourceProvider::premiumMaterialDataPath();
    PremiumMaterialDefaults& d = sharedDefault();
    std::lock_guard guard(d.m_lock);
    // An empty folder keeps the last path found, if there was one.
    if (!folder.isEmpty())
        d.m_propertyPath = folder + QStringLiteral("/PremiumMaterialSettings.plist");
    return d.m_propertyPath;
}

void PremiumMaterialDefaults::reset()
{
    PremiumMaterialDefaults& d = sharedDefault();
    std::lock_guard guard(d.m_lock);
    d.m_propertyPath.clear();
    d.m_settings.clear();
}

QVariant PremiumMaterialDefaults::objectForKey(const QString& key)
{
    PremiumMaterialDefaults& d = sharedDefault();
    std::lock_guard guard(d.m_lock);
    return d.m_settings.value(key);
}

void PremiumMaterialDefaults::setObject(const QVariant& value, const QString& key)
{
    PremiumMaterialDefaults& d = sharedDefault();
    std::lock_guard guard(d.m_lock);
    // An invalid value removes the key, and reading that key then gives an invalid QVariant.
    if (value.isValid())
        d.m_settings.insert(key, value);
    else
        d.m_settings.remove(key);
}

void PremiumMaterialDefaults::loadDefaults()
{
    const QString path = propertyPath();
    // Stays empty for a missing or unreadable file, so loading then clears the settings in memory.
    QVariantMap read;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (auto file = platform::PropertyList::readDictionaryFile(path))
            read = *file;
    }
    PremiumMaterialDefaults& d = sharedDefault();
    std::lock_guard guard(d.m_lock);
    d.m_settings = read;
}

bool PremiumMaterialDefaults::saveDefaults()
{
    const QString path = propertyPath();
    if (path.isEmpty())
        return false;
    QVariantMap copy;
    {
        PremiumMaterialDefaults& d = sharedDefault();
        std::lock_guard guard(d.m_lock);
        copy = d.m_settings;
    }
    for (const char* key : kNeverWritten)
        copy.remove(QLatin1String(key));
    QVariantMap file;
    if (QFileInfo::exists(path)) {
        if (auto existing = platform::PropertyList::readDictionaryFile(path))
            file = *existing;
    }
    for (auto it = copy.cbegin(); it != copy.cend(); ++it)
        file.insert(it.key(), it.value());
    return platform::PropertyList::writeFile(path, file);
}
