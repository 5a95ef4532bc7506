/*
 * Loads the calendar's constants from a property list or a given dictionary. Both constructors
 * hand a map to fill(), the one place where key names meet members.
 */
#include "addons/calendar/model/CalendarViewResource.h"

#include "addons/calendar/util/CalendarBundle.h"

#include "platform/core/PropertyList.h"

CalendarViewResource::CalendarViewResource()
{
    const QString path = CalendarBundle::pathForResource(QStringLiteral("Resource"), QStringLiteral("plist"));
    // Without a path the members keep their zero initialisers; if the file yields no dictionary,
    // fill() runs on an empty map and stores the same zeros.
    if (!path.isEmpty())
        fill(platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap()));
}

CalendarViewResource::CalendarViewResource(const QVariantMap& values)
{
    fill(values);
}

void CalendarViewResource::fill(const QVariantMap& values)
{
    // An absent key gives an invalid QVariant, which converts to 0, so no key needs a presence
    // test.
    auto integer = [&](const char* key) { return qint32(values.value(QLatin1String(key)).toLongLong()); };
    auto real = [&](const char* key) { return values.value(QLatin1String(key)).toDouble(); };
    m_eventNameMaxLength = integer("EventNameMaxLength");
    m_thumbnailMinSize = real("ThumbnailMinSize");
    m_thumbnailMaxSize = real("ThumbnailMaxSize");
    m_thumbnailDefaultSliderPos = real("ThumbnailDefaultSliderPos");
    m_zoomOutValue = real("ZoomOutValue");
    m_zoomInValue = real("ZoomInValue");
    m_sortTypeDefault = integer("SortTypeDefault");
    m_sortOrderDefault = integer("SortOrderDefault");
    m_showEventDefault = integer("ShowEventDefault");
    // A value that is no dictionary becomes an empty map here.
    m_execOptionAndLiaisonType = values.value(QStringLiteral("ExecOptionAndLiaisonType")).toMap();
    m_sliderMinValue = real("SliderMinValue");
    m_sliderMaxValue = real("SliderMaxValue");
    m_sliderLogicConvertValue = real("SliderLogicConvertValue");
}
