/*
 * Fills the limits and defaults from a property list, either the bundle's own or a dictionary
 * handed in, through one shared reading routine.
 */
#include "addons/person/support/PersonViewResource.h"

#include "addons/person/support/PersonBundle.h"

PersonViewResource::PersonViewResource()
{
    // A list that can't be read becomes an empty map, so construction still succeeds with every
    // value 0.
    read(PersonBundle::propertyList(QStringLiteral("Resource")).value_or(QVariantMap()));
}

PersonViewResource::PersonViewResource(const QVariantMap& values)
{
    read(values);
}

void PersonViewResource::read(const QVariantMap& values)
{
    // A missing key gives an invalid QVariant, which converts to 0, and so does text that is no
    // number. Callers therefore can't tell a missing entry from a stored 0.
    const auto integer = [&](const char* key) { return qint32(values.value(QLatin1String(key)).toInt()); };
    const auto real = [&](const char* key) { return values.value(QLatin1String(key)).toDouble(); };
    m_personNameMaxLength = integer("PersonNameMaxLength");
    m_thumbnailMinSize = real("ThumbnailMinSize");
    m_thumbnailMaxSize = real("ThumbnailMaxSize");
    m_thumbnailDefaultSliderPos = real("ThumbnailDefaultSliderPos");
    m_unregisteredThumbnailDisplayMode = integer("UnregisteredThumbnailDisplayMode");
    m_registeredThumbnailDisplayMode = integer("RegisteredThumbnailDisplayMode");
    m_zoomOutValue = real("ZoomOutValue");
    m_zoomInValue = real("ZoomInValue");
    m_defaultRelationship = integer("DefaultRelationship");
    m_sortTypeDefault = integer("SortTypeDefault");
    m_sortOrderDefault = integer("SortOrderDefault");
    m_sliderMinValue = real("SliderMinValue");
    m_sliderMaxValue = real("SliderMaxValue");
    m_sliderLogicConvertValue = real("SliderLogicConvertValue");
}
