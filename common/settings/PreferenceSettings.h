// The user's preferences: the view, scan and general parts, the add-on data roots, the
// thumbnail-cache size and the temporary folders used before. The host keeps one object with
// the shipped defaults and one with the user's settings, edits a copy in its preferences
// window, compares it to decide whether the views hear of a change, and saves at quit.
//
// The user settings plist keeps the archive under "PreferenceSettings" / "PreferenceSettings";
// saving rewrites only that key and leaves the host's other keys as they are.
#pragma once

#include "common/settings/GeneralSettings.h"
#include "common/settings/ScanSettings.h"
#include "common/settings/ViewSettings.h"

#include "platform/core/KeyedArchive.h"
#include "platform/core/Object.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>

class PreferenceSettings : public platform::Object, public platform::Archivable {
public:
    // The three parts with their defaults and the add-on roots.
    PreferenceSettings();
    // Then the shipped defaults (true) or the user's last saved settings (false).
    static std::unique_ptr<PreferenceSettings> initWithDefaultParam(bool defaults);

    void loadDefaultPreferenceSettings();
    void loadLastPreferenceSettings();
    // False when the user settings could not be written (the old file is then untouched).
    bool savePreferenceSettings();
    // Region and country or area from the residence plists, the setup information or the
    // fixed pair "america" / "Others", whichever first gives both.
    void loadRegionSettings();

    // Takes the other's three parts (the same objects) and its temporary-folder history.
    void setPreferenceSettings(const PreferenceSettings& other);
    bool isEqualToPreferenceSettings(const PreferenceSettings& other) const;
    std::unique_ptr<PreferenceSettings> mutableCopy() const;

    // The shipped cache size, or an invalid value.
    static QVariant defaultThumbnailCacheMemorySize();
    // True when something exists at the path or a folder could be made there.
    static bool folderExistCheckAndCreate(const QString& path);
    // Makes sure the temporary folder in use and the scan folder exist.
    bool createTemporaryFolder();

    static QString regionWithContentsOfResidencePlist();
    static QString countryOrAreaWithContentsOfResidencePlist();
    static QString correctDUDResidence(const QString& region);

    // The classes an archive of the preferences may hold.
    static QStringList archiveClasses();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(const platform::KeyedUnarchiver& coder) override;

    std::shared_ptr<ViewSettings> viewSettings() const;
    void setViewSettings(const std::shared_ptr<ViewSettings>& settings);
    std::shared_ptr<ScanSettings> scanSettings() const;
    void setScanSettings(const std::shared_ptr<ScanSettings>& settings);
    std::shared_ptr<GeneralSettings> generalSettings() const;
    void setGeneralSettings(const std::shared_ptr<GeneralSettings>& settings);
    QString addOnDataRoot() const;
    void setAddOnDataRoot(const QString& path);
    QString addOnTempDataRoot() const;
    void setAddOnTempDataRoot(const QString& path);
    // Megabytes; invalid when unknown.
    QVariant thumbnailCacheMemorySize() const;
    void setThumbnailCacheMemorySize(const QVariant& size);
    QStringList tempFolderHistory() const;
    void setTempFolderHistory(const QStringList& history);

private:
    // No parts yet: mutableCopy gives the three at once.
    struct Unset {};
    explicit PreferenceSettings(Unset) { }

    mutable std::mutex m_lock;
    std::shared_ptr<ViewSettings> m_viewSettings;
    std::shared_ptr<ScanSettings> m_scanSettings;
    std::shared_ptr<GeneralSettings> m_generalSettings;
    QString m_addOnDataRoot;
    QString m_addOnTempDataRoot;
    QVariant m_thumbnailCacheMemorySize;
    QStringList m_tempFolderHistory;
};
