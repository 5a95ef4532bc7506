// The registry's record of one add-on: its entry object and entry data, whether it is offered,
// its main object once loaded, and the interface objects the host keeps of it.
//
// The main bundle is loaded on first use, from the main thread or from the catalog's
// notifying thread; loading is serialised so that an add-on gets exactly one main object.
#pragma once

#include "app/addon/CreatedInterfaceRecord.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>

class AddOnEntry;
class AddOnEntryData;
class AddOnMainBasic;
class IDiraVudeInterface;
class ProjectAction;

namespace platform {
class Object;
}

class AddOnData {
public:
    // From the entry bundle's {"AddOnEntryData": ...}; every other field empty.
    explicit AddOnData(const QVariantMap& entryDictionary);
    ~AddOnData();
    AddOnData(const AddOnData&) = delete;
    AddOnData& operator=(const AddOnData&) = delete;

    AddOnEntry* addOnEntry() const { return m_addOnEntry.get(); }
    void setAddOnEntry(std::unique_ptr<AddOnEntry> entry);
    QString addOnEntryPath() const { return m_addOnEntryPath; }
    void setAddOnEntryPath(const QString& path) { m_addOnEntryPath = path; }
    bool availableUnit() const { return m_availableUnit.load(); }
    void setAvailableUnit(bool available) { m_availableUnit.store(available); }
    // Null until the main bundle is loaded.
    AddOnMainBasic* addOnMainBasic() const;
    QString addOnMainPath() const { return m_addOnMainPath; }
    void setAddOnMainPath(const QString& path) { m_addOnMainPath = path; }
    std::shared_ptr<AddOnEntryData> addOnEntryData() const { return m_addOnEntryData; }
    QString addOnID() const;

    // The host interface handed to the main object when it is made (not owned).
    void setHostInterface(IDiraVudeInterface* host) { m_host = host; }

    // True at once when the main object exists; otherwise loads the main bundle. True also
    // when the entry data names no main class (no main object is then made).
    bool loadAddOnMain();
    // A new interface object of the class, kept by the main object; null for an add-on that
    // is not offered or has no main object.
    platform::Object* addOnMainCreateInterface(const QString& className);
    // The class that the main bundle offers for the interface name, compared without case.
    QString classIfNameForIF(const QString& interfaceName) const;
    // The first project action of that action type, compared without case.
    std::shared_ptr<ProjectAction> projectActionForActionType(const QString& actionType) const;

    QList<CreatedInterfaceRecordPtr> createdIFArray() const;
    void addOnMainAddCreatedIFArray(const CreatedInterfaceRecordPtr& record);
    // Removes that record and every record equal to it.
    void removeObjFromCreatedIFArray(const CreatedInterfaceRecordPtr& record);
    // The first record of the object, or null.
    CreatedInterfaceRecordPtr createdRecordOfInstance(const platform::Object* instance) const;

    // Why the last main load failed; empty when it did not.
    QString loadProblem() const;

    // The Info.plist key of a main bundle whose web views share OpenGL contexts with the
    // application ("true"): the shared context is made before the bundle loads.
    static constexpr const char* kSharesOpenGLContextsKey = "LumenoSharesOpenGLContexts";

private:
    bool addOnMainLoad();
    void prepareMainBundle() const;

    std::unique_ptr<AddOnEntry> m_addOnEntry;
    QString m_addOnEntryPath;
    std::atomic<bool> m_availableUnit { false };
    QString m_addOnMainPath;
    std::shared_ptr<AddOnEntryData> m_addOnEntryData;
    IDiraVudeInterface* m_host = nullptr;

    mutable std::mutex m_mainLock;
    std::unique_ptr<AddOnMainBasic> m_addOnMainBasic;
    QString m_loadProblem;
    bool m_problemLogged = false;

    mutable std::mutex m_recordsLock;
    QList<CreatedInterfaceRecordPtr> m_createdIFArray;
};
