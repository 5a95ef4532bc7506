// Where the user left the movie remote-control window: its origin (top-left corner in screen
// coordinates), kept as a keyed archive in "DetailViewMovie.plist" of the user's common
// folder. A missing, damaged or foreign file loads as nothing; a save makes the folder when
// it is missing and answers whether the file was written.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QPointF>
#include <QString>

class DetailViewMovieSettings : public platform::Object, public platform::Archivable {
public:
    static constexpr const char* kOriginXKey = "remoconWindowOrigin.x";
    static constexpr const char* kOriginYKey = "remoconWindowOrigin.y";

    DetailViewMovieSettings() = default;

    QPointF remoconWindowOrigin() const { return m_remoconWindowOrigin; }
    void setRemoconWindowOrigin(const QPointF& origin) { m_remoconWindowOrigin = origin; }

    // Null when the platform names no folder for it.
    static QString propertyFilePath();
    bool load();
    bool save() const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

private:
    QPointF m_remoconWindowOrigin;
};
