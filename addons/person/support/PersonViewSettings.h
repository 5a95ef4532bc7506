// The user's view settings of the person add-on: the last display mode, the thumbnail kind of
// each screen, the zoom value, the photo sort and the cluster order of the unregistered
// screen. Stored as a keyed archive "PersonSettings.plist" in the add-on's data folder
// ($XDG_DATA_HOME/Lumeno/AddOn/Person). Main thread, except the zoom value, which is read and
// written as one indivisible value.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QString>
#include <QVariantList>

#include <atomic>

class PersonViewSettings : public platform::Object, public platform::Archivable {
public:
    static constexpr const char* kFileName = "PersonSettings.plist";

    PersonViewSettings() = default;

    // Copies the stored values into this object; false when the file is missing, unreadable or
    // holds no settings (this object is then left as it is).
    bool load();
    // Writes the file (making its folders); a failure shows alert 7 and answers false.
    bool save();
    static QString propertyFileDir();
    static QString propertyFilePath();

    // The thumbnail kind of the screen of the display mode.
    qint32 thumbnailMode() const;

    qint32 displayMode() const { return m_displayMode; }
    void setDisplayMode(qint32 v) { m_displayMode = v; }
    qint32 unregisteredThumbnailMode() const { return m_unregisteredThumbnailMode; }
    void setUnregisteredThumbnailMode(qint32 v) { m_unregisteredThumbnailMode = v; }
    qint32 registeredThumbnailMode() const { return m_registeredThumbnailMode; }
    void setRegisteredThumbnailMode(qint32 v) { m_registeredThumbnailMode = v; }
    qint32 ignoredThumbnailMode() const { return m_ignoredThumbnailMode; }
    void setIgnoredThumbnailMode(qint32 v) { m_ignoredThumbnailMode = v; }
    double sliderDefault() const { return m_sliderDefault.load(); }
    void setSliderDefault(double v) { m_sliderDefault.store(v); }
    qint32 sortType() const { return m_sortType; }
    void setSortType(qint32 v) { m_sortType = v; }
    qint32 sortMode() const { return m_sortMode; }
    void setSortMode(qint32 v) { m_sortMode = v; }
    // Person ids in the order the unregistered screen last showed its clusters; null for none.
    QVariantList unregisteredPersonIdArray() const { return m_unregisteredPersonIdArray; }
    void setUnregisteredPersonIdArray(const QVariantList& ids) { m_unregisteredPersonIdArray = ids; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

private:
    qint32 m_displayMode = 0;
    qint32 m_unregisteredThumbnailMode = 0;
    qint32 m_registeredThumbnailMode = 0;
    qint32 m_ignoredThumbnailMode = 0;
    std::atomic<double> m_sliderDefault {0.0};
    qint32 m_sortType = 0;
    qint32 m_sortMode = 0;
    QVariantList m_unregisteredPersonIdArray;
};
