#include "common/settings/DefaultSettings.h"

#include "common/settings/GXFolderPath.h"

#include "platform/core/PropertyList.h"

namespace defaultsettings {

namespace {

std::optional<QVariantMap> dictionaryIn(const std::optional<QVariantMap>& parent, const QString& key)
{
    if (!parent)
        return std::nullopt;
    const QVariant v = parent->value(key);
    if (v.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return v.toMap();
}

bool isNumber(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Double || id == QMetaType::Bool;
}

} // namespace

std::optional<QVariantMap> defaults()
{
    const QString path = GXFolderPath::appDefaultSettingsPlistFilePath();
    if (path.isEmpty())
        return std::nullopt;
    return dictionaryIn(platform::PropertyList::readDictionaryFile(path), QStringLiteral("DefaultSettings"));
}

std::optional<QVariantMap> preferenceSettings()
{
    return dictionaryIn(defaults(), QStringLiteral("PreferenceSettings"));
}

std::optional<QVariantMap> part(const QString& name)
{
    return dictionaryIn(preferenceSettings(), name);
}

bool boolValue(const QVariantMap& dictionary, const QString& key)
{
    const QVariant v = dictionary.value(key);
    return isNumber(v) && v.toBool();
}

double realValue(const QVariantMap& dictionary, const QString& key)
{
    const QVariant v = dictionary.value(key);
    return isNumber(v) ? v.toDouble() : 0.0;
}

} // namespace defaultsettings
