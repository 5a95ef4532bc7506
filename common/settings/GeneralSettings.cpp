/*
 * Holds three preference values behind one mutex, with getters that return copies and setters that
 * lock for a single assignment. Construction takes the display flag from the shipped defaults, and
 * an archive carries just that flag. Region and country start empty and have to be filled in by
 * the owner after construction or unarchiving.
 */
#include "common/settings/GeneralSettings.h"

#include "common/settings/DefaultSettings.h"
#include "common/settings/SettingsText.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(GeneralSettings, platform::Object)

namespace {

const QString kFileNameDisplay = QStringLiteral("fileNameDisplay");

} // namespace

GeneralSettings::GeneralSettings()
{
    loadDefaultSettings();
}

void GeneralSettings::loadDefaultSettings()
{
    // Without the defaults section the current flag stays; with the section but no such key,
    // boolValue() makes it false.
    if (const auto defaults = defaultsettings::part(QStringLiteral("GeneralSettings")))
        setFileNameDisplay(defaultsettings::boolValue(*defaults, QStringLiteral("FileNameDisplay")));
}

bool GeneralSettings::isEqualToGeneralSettings(const GeneralSettings& other) const
{
    if (&other == this)
        return true;
    // The getters lock one object at a time, so two threads comparing the same pair in opposite
    // directions cannot deadlock.
    return fileNameDisplay() == other.fileNameDisplay() && settingstext::same(region(), other.region())
        && settingstext::same(countryOrArea(), other.countryOrArea());
}

std::unique_ptr<GeneralSettings> GeneralSettings::mutableCopy() const
{
    auto copy = std::make_unique<GeneralSettings>();
    std::lock_guard guard(m_lock);
    // No other thread can know the new copy yet, so holding both locks cannot deadlock.
    std::lock_guard copyGuard(copy->m_lock);
    copy->m_fileNameDisplay = m_fileNameDisplay;
    copy->m_region = m_region;
    copy->m_countryOrArea = m_countryOrArea;
    return copy;
}

void GeneralSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeValue(kFileNameDisplay, fileNameDisplay());
}

bool GeneralSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    std::lock_guard guard(m_lock);
    // The fields are set directly because the setters would lock the same non-recursive mutex
    // again.
    m_fileNameDisplay = coder.decodeBool(kFileNameDisplay);
    m_region.clear();
    m_countryOrArea.clear();
    return true;
}

bool GeneralSettings::fileNameDisplay() const
{
    std::lock_guard guard(m_lock);
    return m_fileNameDisplay;
}

void GeneralSettings::setFileNameDisplay(bool value)
{
    std::lock_guard guard(m_lock);
    m_fileNameDisplay = value;
}

QString GeneralSettings::region() const
{
    std::lock_guard guard(m_lock);
    return m_region;
}

void GeneralSettings::setRegion(const QString& region)
{
    std::lock_guard guard(m_lock);
    m_region = region;
}

QString GeneralSettings::countryOrArea() const
{
    std::lock_guard guard(m_lock);
    return m_countryOrArea;
}

void GeneralSettings::setCountryOrArea(const QString& countryOrArea)
{
    std::lock_guard guard(m_lock);
    m_countryOrArea = countryOrArea;
}
