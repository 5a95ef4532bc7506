/*
 * Turns a holiday's date components into property list bytes and back. One table of field names
 * drives both directions, so both handle the same keys, and the class name stored beside the
 * fields marks the bytes as this kind of archive.
 */
#include "addons/calendarprint/main/CalendarDateComponentsArchive.h"

#include "platform/core/PropertyList.h"

namespace {

const QString kClass = QStringLiteral("$class");
const QString kClassName = QStringLiteral("NSDateComponents");
const char* const kFields[] = { "year", "month", "day", "weekday", "weekdayOrdinal" };

} // namespace

// The ordinal comes before the weekday here; both are plain ints, so swapped arguments compile
// unnoticed.
QVariantMap CalendarDateComponentsArchive::components(int year, int month, int day, int weekdayOrdinal, int weekday)
{
    return { { QStringLiteral("year"), year },       { QStringLiteral("month"), month },
             { QStringLiteral("day"), day },         { QStringLiteral("weekday"), weekday },
             { QStringLiteral("weekdayOrdinal"), weekdayOrdinal } };
}

QByteArray CalendarDateComponentsArchive::archivedData(const QVariantMap& components)
{
    QVariantMap archive { { kClass, kClassName } };
    // Keys outside the table are dropped, and a missing one is written as 0.
    for (const char* field : kFields)
        archive.insert(QLatin1String(field), qint64(components.value(QLatin1String(field)).toInt()));
    return platform::PropertyList::toData(archive).value_or(QByteArray());
}

std::optional<QVariantMap> CalendarDateComponentsArchive::componentsFromArchive(const QByteArray& data)
{
    const auto value = platform::PropertyList::fromData(data);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap archive = value->toMap();
    if (archive.value(kClass).toString() != kClassName)
        return std::nullopt;
    QVariantMap result;
    for (const char* field : kFields) {
        const QVariant v = archive.value(QLatin1String(field), qint64(0));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // Text is refused even where it would convert, as "5" does, and the range keeps the cast
        // to int below from overflowing.
        if (!ok || v.typeId() == QMetaType::QString || n < -100000 || n > 100000)
            return std::nullopt;
        result.insert(QLatin1String(field), int(n));
    }
    return result;
}
