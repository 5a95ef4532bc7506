// The calendar's record of an event master, archived in the master's custom data under the
// root key "EventInfo": the event's colour and the path of its small icon image. The catalog
// does not interpret either value.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <memory>
#include <mutex>

class EventInfo : public platform::Object, public platform::Archivable {
public:
    EventInfo() = default;
    EventInfo(const QColor& color, const QString& path);
    EventInfo(const EventInfo& other);
    EventInfo& operator=(const EventInfo&) = delete;

    QColor eventColor() const;
    void setEventColor(const QColor& color);
    QString eventPrimaryImagePath() const;
    void setEventPrimaryImagePath(const QString& path);

    std::unique_ptr<EventInfo> copy() const { return std::make_unique<EventInfo>(*this); }

    // The colour is kept as its sRGB components and alpha, four reals from 0 to 1.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    static QByteArray encodeEventInfo(const EventInfo* info);
    static std::unique_ptr<EventInfo> decodeEventInfo(const QByteArray& data);

private:
    mutable std::mutex m_lock;
    QColor m_color;
    QString m_path;
};
