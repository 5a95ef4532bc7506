/*
 * Holds an event's colour and primary image path under one lock and turns them into archive bytes
 * and back. Encoding writes only the fields that are set, and decoding gives a missing field back
 * as an invalid colour or a null path, so an unset field stays unset over a round trip.
 */
#include "catalog/db/EventInfo.h"

#include "catalog/db/CatalogArchive.h"
#include "platform/core/ClassRegistry.h"

#include <QVariantList>

#include <algorithm>

LUMENO_REGISTER_CLASS(EventInfo, platform::Object)

EventInfo::EventInfo(const QColor& color, const QString& path)
    : m_color(color)
    , m_path(path)
{
}

// Only the source is locked, as no other thread can know the new object yet; a mutex cannot be
// copied, so the copy has its own.
EventInfo::EventInfo(const EventInfo& other)
    : platform::Object(other)
    , platform::Archivable(other)
{
    std::lock_guard guard(other.m_lock);
    m_color = other.m_color;
    m_path = other.m_path;
}

QColor EventInfo::eventColor() const
{
    std::lock_guard guard(m_lock);
    return m_color;
}

void EventInfo::setEventColor(const QColor& color)
{
    std::lock_guard guard(m_lock);
    m_color = color;
}

QString EventInfo::eventPrimaryImagePath() const
{
    std::lock_guard guard(m_lock);
    return m_path;
}

void EventInfo::setEventPrimaryImagePath(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_path = path;
}

void EventInfo::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    std::lock_guard guard(m_lock);
    if (m_color.isValid()) {
        // Converted first, so that a colour held as HSV or CMYK is also stored as red, green, blue
        // and alpha.
        const QColor rgb = m_color.toRgb();
        coder.encodeValue(QStringLiteral("eventColor"),
                          QVariantList{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()});
    }
    if (!m_path.isNull())
        coder.encodeValue(QStringLiteral("eventPrimaryImagePath"), m_path);
}

bool EventInfo::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    std::lock_guard guard(m_lock);
    m_color = QColor();
    const QVariantList c = coder.decodeList(QStringLiteral("eventColor"));
    // A list of another length leaves the colour invalid. Each part is held between 0 and 1, so
    // 1.2 reads as 1.
    if (c.size() == 4) {
        auto unit = [](const QVariant& v) { return std::clamp(v.toDouble(), 0.0, 1.0); };
        m_color = QColor::fromRgbF(float(unit(c[0])), float(unit(c[1])), float(unit(c[2])), float(unit(c[3])));
    }
    m_path = coder.containsValue(QStringLiteral("eventPrimaryImagePath"))
        ? coder.decodeString(QStringLiteral("eventPrimaryImagePath"))
        : QString();
    return true;
}

QByteArray EventInfo::encodeEventInfo(const EventInfo* info)
{
    return info ? catalogarchive::encode(*info, QStringLiteral("EventInfo")) : QByteArray();
}

std::unique_ptr<EventInfo> EventInfo::decodeEventInfo(const QByteArray& data)
{
    std::unique_ptr<platform::Object> object =
        catalogarchive::decode(data, QStringLiteral("EventInfo"), QStringLiteral("EventInfo"));
    // Ownership passes over only after the cast has succeeded; an object of another class is freed
    // with `object`, and the caller gets null.
    if (auto* info = dynamic_cast<EventInfo*>(object.get())) {
        object.release();
        return std::unique_ptr<EventInfo>(info);
    }
    return nullptr;
}
