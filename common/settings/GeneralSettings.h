// File-name display, region and country or area of the preferences. Region and country come
// from the residence plists (PreferenceSettings::loadRegionSettings), not from the archive.
#pragma once

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QString>

#include <memory>
#include <mutex>

class GeneralSettings : public platform::Object, public platform::Archivable {
public:
    GeneralSettings();

    void loadDefaultSettings();
    bool isEqualToGeneralSettings(const GeneralSettings& other) const;
    std::unique_ptr<GeneralSettings> mutableCopy() const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    bool fileNameDisplay() const;
    void setFileNameDisplay(bool value);
    QString region() const;
    void setRegion(const QString& region);
    QString countryOrArea() const;
    void setCountryOrArea(const QString& countryOrArea);

private:
    mutable std::mutex m_lock;
    bool m_fileNameDisplay = false;
    QString m_region;
    QString m_countryOrArea;
};
