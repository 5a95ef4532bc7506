// The add-on registry. Every sub-folder D of the application's add-on folder is a candidate:
// its entry bundle D/kslmq<d in lower case>.plugin declares the add-on (entry data and action
// controls), and its main bundle, named by the entry data, implements it and is loaded on
// first use. One record per add-on, in the order of the folder names; every first match of
// the lookups follows that order. Availability is decided once, after the scan.
//
// The add-on folder is the one beside the program's real file (trustedAddOnFolder()); tests
// hand in a folder of their own. Code comes only from bundles nobody else can have written
// (platform::Bundle); a candidate that fails is skipped with a log line and listed in
// problems(), and the others load as if it were not there.
#pragma once

#include "app/addon/AddOnData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class AddOnEntry;
class ExecOptions;
class IDiraVudeInterface;

// The add-on and launch function that serve a launch-option string.
struct ExecOptionsMatch {
    int index = -1;
    std::shared_ptr<ExecOptions> execOptions;
};

class AddOnManager {
public:
    // Scans `addOnFolder` at once. `host` is handed to every main object (not owned) and is
    // what "RequiredBaseIF" is checked against.
    AddOnManager(const QString& addOnFolder, IDiraVudeInterface* host);
    ~AddOnManager();
    AddOnManager(const AddOnManager&) = delete;
    AddOnManager& operator=(const AddOnManager&) = delete;

    // "AddOn" beside the running program's real file; empty when that cannot be found.
    static QString trustedAddOnFolder();
    QString addOnFolder() const { return m_addOnFolder; }

    // The scan and the availability check; unloads and forgets what an earlier scan found.
    void initAddOnInfo();
    // The entry bundle's {"AddOnEntryData": ...}, or none when it does not load, its principal
    // class is no AddOnEntry or it has no entry data.
    std::optional<QVariantMap> loadAddOnEntryData(const QString& entryBundlePath) const;

    const QList<std::shared_ptr<AddOnData>>& addOnDataList() const { return m_addOnDataList; }
    // The first record of that id (case-sensitive), or null.
    std::shared_ptr<AddOnData> addOnDataWithAddOnId(const QString& addOnId) const;
    int addOnDataListIndexWithAddOnID(const QString& addOnId) const;
    bool loadAddOnMain(int index);

    // "Available" is "true" without regard to case (or missing), no other add-on's
    // "BattingUnit" names this one, and the host answers every "RequiredBaseIF".
    bool addOnCheckAvailable(const AddOnData& record) const;

    // Whether an available add-on answers the launch function of the option string ("-f").
    bool isAddOnSupportedOptions(const QString& options) const;
    ExecOptionsMatch getLiaisonAddOnDataExecOptions(const QString& options) const;

    // At quit: every interface object still recorded is handed back (views that agree are
    // torn down first), then every main object is un-initialised. The records stay.
    void addOnMainUnload();

    // What was skipped or could not be loaded, one line each, in the order it happened.
    QStringList problems() const { return m_problems; }

private:
    std::unique_ptr<AddOnEntry> loadEntry(const QString& entryBundlePath, const QString& addOnName, QString* problem) const;
    void report(const QString& problem);

    QString m_addOnFolder;
    IDiraVudeInterface* m_host;
    QList<std::shared_ptr<AddOnData>> m_addOnDataList;
    QStringList m_problems;
};
