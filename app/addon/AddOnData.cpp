/*
 * Loads an add-on's main bundle on demand, makes its one main object, and answers lookups from its
 * entry data. loadAddOnMain() comes first: addOnMainCreateInterface() only uses a main object that
 * already exists and does not load one. The host interface and the main path must be set before
 * that load, which reads both. Two separate mutexes guard the state, one for the main object and
 * its load problem, the other for the list of created records, so listing records does not wait
 * for a bundle to load.
 */
#include "app/addon/AddOnData.h"

#include "app/addon/AddOnLog.h"

#include "common/contract/AddOnEntry.h"
#include "common/contract/AddOnEntryData.h"
#include "common/contract/AddOnMainBasic.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/graphics/SharedOpenGLContext.h"

#include <QFileInfo>

namespace {

bool sameRecord(const CreatedInterfaceRecord& a, const CreatedInterfaceRecord& b)
{
    return a.ifClassName == b.ifClassName && a.instance == b.instance && a.viewInstance == b.viewInstance;
}

} // namespace

AddOnData::AddOnData(const QVariantMap& entryDictionary)
    : m_addOnEntryData(AddOnEntryData::initWithAddOnEntryData(entryDictionary))
{
}

// Defined here because the header only forward-declares AddOnEntry and AddOnMainBasic, and
// unique_ptr needs the complete types to delete them.
AddOnData::~AddOnData() = default;

void AddOnData::setAddOnEntry(std::unique_ptr<AddOnEntry> entry)
{
    m_addOnEntry = std::move(entry);
}

AddOnMainBasic* AddOnData::addOnMainBasic() const
{
    std::lock_guard guard(m_mainLock);
    return m_addOnMainBasic.get();
}

QString AddOnData::addOnID() const
{
    return m_addOnEntryData ? m_addOnEntryData->addOnID() : QString();
}

QString AddOnData::loadProblem() const
{
    std::lock_guard guard(m_mainLock);
    return m_loadProblem;
}

bool AddOnData::loadAddOnMain()
{
    {
        std::lock_guard guard(m_mainLock);
        if (m_addOnMainBasic)
            return true;
    }
    // Outside the lock: the context is made on the main thread, which may be waiting for it.
    prepareMainBundle();
    // Another thread may have finished the load while the lock was free, so the main object is
    // checked again before a second one could be made.
    std::lock_guard guard(m_mainLock);
    if (m_addOnMainBasic)
        return true;
    const bool loaded = addOnMainLoad();
    if (!loaded && !m_problemLogged) {
        // Once per add-on: the catalog's notifications ask again for every change.
        qCWarning(lcAddOn).noquote() << "add-on" << addOnID() << "cannot be used:" << m_loadProblem;
        // Stays set, so later failures are still retried and kept in m_loadProblem but no longer
        // logged.
        m_problemLogged = true;
    }
    return loaded;
}

void AddOnData::prepareMainBundle() const
{
    // Opens the bundle only to read its info dictionary. An empty path or a bundle that does not
    // open is passed over here, since addOnMainLoad() reports it.
    const auto bundle = m_addOnMainPath.isEmpty() ? nullptr : platform::Bundle::open(m_addOnMainPath);
    if (bundle && bundle->objectForInfoDictionaryKey(QLatin1String(kSharesOpenGLContextsKey)).toString()
                      .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        platform::SharedOpenGLContext::ensure();
}

// Called with m_mainLock held.
bool AddOnData::addOnMainLoad()
{
    m_loadProblem.clear();
    QString error;
    const auto bundle = platform::Bundle::open(m_addOnMainPath, &error);
    if (!bundle || !bundle->load(&error)) {
        m_loadProblem = m_addOnMainPath.isEmpty() ? QStringLiteral("its entry data names no usable main bundle") : error;
        return false;
    }
    const auto main = m_addOnEntryData ? m_addOnEntryData->addOnMain() : nullptr;
    QString mainClass;
    // Kept apart from mainClass, so that an entry with an empty class name still goes through the
    // class check instead of counting as no entry.
    bool named = false;
    if (main) {
        for (const auto& item : main->addOnMainIFList()) {
            if (item && item->IF().compare(QLatin1String("IAddOnMainBasic"), Qt::CaseInsensitive) == 0) {
                mainClass = item->classIfName();
                named = true;
                break;
            }
        }
    }
    // No main class named: loaded, without a main object; the next use asks again.
    if (!named)
        return true;
    // The main class must come from this bundle, not from one that happened to load first.
    const QString classLibrary = platform::ClassRegistry::libraryPathOfClass(mainClass);
    // Canonical paths resolve symbolic links, so one library reached by two different paths still
    // matches.
    if (classLibrary.isEmpty()
        || QFileInfo(classLibrary).canonicalFilePath() != QFileInfo(bundle->executablePath()).canonicalFilePath()) {
        m_loadProblem = QStringLiteral("main bundle %1 does not define its main class %2").arg(m_addOnMainPath, mainClass);
        return false;
    }
    std::unique_ptr<AddOnMainBasic> object = platform::ClassRegistry::createAs<AddOnMainBasic>(mainClass);
    if (!object) {
        m_loadProblem = QStringLiteral("main class %1 is no add-on main object").arg(mainClass);
        return false;
    }
    // Runs with m_mainLock held, and the mutex is not recursive: initialize() must not call back
    // into addOnMainBasic(), loadProblem() or loadAddOnMain() on this thread.
    object->initialize(m_host);
    m_addOnMainBasic = std::move(object);
    return true;
}

platform::Object* AddOnData::addOnMainCreateInterface(const QString& className)
{
    if (!availableUnit())
        return nullptr;
    AddOnMainBasic* main = addOnMainBasic();
    return main ? main->createInterface(className) : nullptr;
}

QString AddOnData::classIfNameForIF(const QString& interfaceName) const
{
    const auto main = m_addOnEntryData ? m_addOnEntryData->addOnMain() : nullptr;
    return main ? main->classNameForInterface(interfaceName) : QString();
}

std::shared_ptr<ProjectAction> AddOnData::projectActionForActionType(const QString& actionType) const
{
    const auto unit = m_addOnEntryData ? m_addOnEntryData->unitAssociation() : nullptr;
    if (!unit)
        return nullptr;
    for (const auto& action : unit->projectActionList()) {
        if (action && action->actionType().compare(actionType, Qt::CaseInsensitive) == 0)
            return action;
    }
    return nullptr;
}

QList<CreatedInterfaceRecordPtr> AddOnData::createdIFArray() const
{
    // The caller gets its own list and can walk it while others add or remove, but the records in
    // it are shared.
    std::lock_guard guard(m_recordsLock);
    return m_createdIFArray;
}

void AddOnData::addOnMainAddCreatedIFArray(const CreatedInterfaceRecordPtr& record)
{
    if (!record)
        return;
    std::lock_guard guard(m_recordsLock);
    m_createdIFArray.append(record);
}

void AddOnData::removeObjFromCreatedIFArray(const CreatedInterfaceRecordPtr& record)
{
    if (!record)
        return;
    const CreatedInterfaceRecord value = *record;
    std::lock_guard guard(m_recordsLock);
    // Matches by pointer or by the three compared fields: with A, B and a separate copy of A in
    // the list, removing A leaves only B.
    m_createdIFArray.removeIf([&](const CreatedInterfaceRecordPtr& kept) { return kept == record || sameRecord(*kept, value); });
}

CreatedInterfaceRecordPtr AddOnData::createdRecordOfInstance(const platform::Object* instance) const
{
    std::lock_guard guard(m_recordsLock);
    for (const auto& record : m_createdIFArray) {
        if (record->instance == instance)
            return record;
    }
    return nullptr;
}
