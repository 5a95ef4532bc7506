// The application's handle on the catalog. At start-up it lays out the catalog's data folder
// (per user: "Database" with the catalog file "imgdata" and "DatabaseSettings.plist", "MNL"
// for the face dictionary, "Fthumb" for face thumbnails), makes the facade and opens the
// catalog; after the first folder scan it brings the recorded database version up to date;
// while the application runs it forwards pause and start requests; at shutdown it closes
// everything.
#pragma once

#include "platform/core/Guarded.h"

#include <QString>

#include <atomic>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>

class CORVEXHelper;
class PreferenceSettings;

class DBManager {
public:
    static constexpr const char* kDatabaseFolder = "Database";
    static constexpr const char* kFaceDictionaryFolder = "MNL";
    static constexpr const char* kFaceThumbnailFolder = "Fthumb";
    static constexpr const char* kDatabaseFile = "imgdata";
    static constexpr const char* kSettingsFile = "DatabaseSettings.plist";
    static constexpr const char* kVersionKey = "DatabaseVersion";
    static constexpr const char* kCurrentVersion = "2.0";

    static DBManager* instance();
    // Closes the catalog, ends the face dictionary and the facade, releases the manager.
    static void terminate();

    DBManager(const DBManager&) = delete;
    DBManager& operator=(const DBManager&) = delete;

    // Lays out the data folder inside `commonFolder` and opens the catalog; nothing for none.
    void initializeWithCommonFolder(const QString& commonFolder);
    // Starts opening the face dictionary on a worker (left out of the catalog's opening: its
    // libraries and network would compete with the start); nothing without a catalog.
    void startOpeningFaceDictionary();
    // The whole check of the catalog file on a worker, once the start has shown its window
    // (until its verdict, writes wait for it).
    void startCheckingCatalog();
    // Makes the folders that are missing (mode 0700) and sets the three paths.
    void checkDataSaveFolderWithCommonFolder(const QString& commonFolder);
    void checkLastVersionAndUpdateApplicationData();
    // Runs the migration step from `lastVersion` to `newVersion`; false when none applies.
    bool updateApplicationData(const QString& newVersion, const QString& lastVersion);
    bool setResensingState();
    void setPreferenceSettings(const PreferenceSettings* settings);
    void stopRegisterDBInfo();
    // The folder scan, then the face features' rebuild when the face dictionary asks for one
    // (which waits for the dictionary's opening): at once, or on a worker of its own when
    // `rebuildOnWorker`, so that the window need not wait for the dictionary; a start of the
    // background registration asked for meanwhile is made when the rebuild is over. A later
    // call, stopRegisterDBInfo() and the manager's end wait for that worker. With the
    // analysis off the rebuild (and the dictionary's opening) waits for the first
    // startRegisterDBInfoWithWaitTime() with it on, which makes it on a worker first.
    void registerBaseInfo(bool rebuildOnWorker = false);
    void waitForFeatureRebuild();
    // The start of a window: registerBaseInfo(true) and the version check on a worker while
    // the caller goes on (CORVEXHelper::beginBaseInfoRegistration: writers wait for it
    // meanwhile), then `finished` on that worker; without a thread to spare, at once. A
    // cancelled run (cancelRegisterBaseInfo, at the quit) changes nothing.
    void registerBaseInfoOnWorker(const std::function<void()>& finished);
    void cancelRegisterBaseInfo();
    void startRegisterDBInfoWithWaitTime(int ticks);
    void userInUse();

    CORVEXHelper* corvexHelper() const { return m_corvexHelper.load(); }
    void setCorvexHelper(CORVEXHelper* helper) { m_corvexHelper = helper; }
    QString dbFolderPath() const { return m_dbFolderPath.get(); }
    QString faceDicFolderPath() const { return m_faceDicFolderPath.get(); }
    QString faceTumbFolderPath() const { return m_faceTumbFolderPath.get(); }
    // The recorded version ("" when none or unreadable).
    QString recordedDatabaseVersion() const;

    // A new catalog at the next start: a mark in the common folder, by which that start
    // moves the catalog's folders (database, face dictionary, face thumbnails) into a folder
    // of their own beside them before it opens anything. False with the reason when the mark
    // cannot be written.
    bool startAnewAtNextStart(QString* error = nullptr);
    // What the last initializeWithCommonFolder() did with such a mark, for the user; empty
    // when there was none.
    QString startAnewNotice() const { return m_startAnewNotice; }
    static constexpr const char* kStartAnewMark = "Start a new catalog";

private:
    void startAnewIfMarked(const QString& commonFolder);
    // The features' rebuild on a worker of its own; `ticksAfter` 0 or more starts the
    // background registration when it is over.
    void startFeatureRebuild(CORVEXHelper* helper, int ticksAfter);
    QString m_startAnewNotice;
    QString m_commonFolder;
    DBManager() = default;
    ~DBManager();

    mutable std::mutex m_lock;
    platform::Guarded<QString> m_dbFolderPath;
    platform::Guarded<QString> m_faceDicFolderPath;
    platform::Guarded<QString> m_faceTumbFolderPath;
    std::atomic<CORVEXHelper*> m_corvexHelper{nullptr};
    std::thread m_featureRebuild;
    std::thread m_baseRegistration;
    bool m_rebuilding = false;       // under m_lock
    int m_startAfterRebuild = -1;    // ticks of a start asked for during the rebuild; under m_lock
    bool m_rebuildWaiting = false;   // a scan left the rebuild for the analysis; under m_lock
    std::condition_variable m_rebuildEnded;
};
