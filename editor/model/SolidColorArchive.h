// The stored form of a solid background colour ("imageslotData_solidColor"): the bytes of a
// small XML property list {"$class": "NSColor", "NSColorSpace": "sRGB", "red", "green",
// "blue", "alpha"}. The same colour always gives the same bytes, so that two records can be
// compared as they are stored.
#pragma once

#include <QByteArray>
#include <QColor>

#include <optional>

class SolidColorArchive {
public:
    SolidColorArchive() = delete;

    static QByteArray archivedData(const QColor& color);
    // None for bytes that are no such archive.
    static std::optional<QColor> colorFromArchive(const QByteArray& data);
    static QByteArray white();
};
