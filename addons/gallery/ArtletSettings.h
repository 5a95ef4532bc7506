// What the gallery keeps from one showing to the next: the zoom slider and the sort choice.
// Stored as a keyed archive of this class only; a damaged file reads as none.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QString>

#include <memory>

class ArtletSettings : public platform::Object, public platform::Archivable {
public:
    // Empty values; the archive reader makes its objects so.
    ArtletSettings() = default;
    // The stored values, or the defaults (this bundle's version) when there are none.
    static std::unique_ptr<ArtletSettings> newSettings();
    // Tests keep the file elsewhere; empty restores the user's folder.
    static void setPropertyFileDirForTesting(const QString& folder);

    bool load();
    bool save() const;
    static QString propertyFileDir();
    static QString propertyFilePath();

    QString version() const { return m_version; }
    void setVersion(const QString& version) { m_version = version; }
    double sliderValue() const { return m_sliderValue; }
    void setSliderValue(double value) { m_sliderValue = value; }
    qint32 sortTarget() const { return m_sortTarget; }
    void setSortTarget(qint32 target) { m_sortTarget = target; }
    qint32 sortOrder() const { return m_sortOrder; }
    void setSortOrder(qint32 order) { m_sortOrder = order; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

private:
    QString m_version;
    double m_sliderValue = 0.0;
    qint32 m_sortTarget = 0;
    qint32 m_sortOrder = 0;
};
