/*
 * Builds the list of add-on records from a folder and answers the lookups on it. The constructor
 * runs the scan: each sub-folder with an entry bundle goes through loadEntry() and, if that
 * succeeds, becomes a record that takes over the entry object. Availability is worked out only
 * when the list is complete, because one add-on can rule out another. The lookups by id, index and
 * launch function read that same list, so an index holds only until the next scan.
 * addOnMainUnload() has to run before the list is cleared, since the records are the way to the
 * main objects.
 */
#include "app/addon/AddOnManager.h"

#include "app/addon/AddOnLog.h"

#include "common/contract/AddOnEntry.h"
#include "common/contract/AddOnEntryData.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/launch/AnalyzeOption.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/StandardFolders.h"
#include "platform/core/TrustedPath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The launch function of an option string: the text of "-f" before its first colon.
QString functionKeyword(const QString& options)
{
    const QStringList items = AnalyzeOption::divideExecOption(options);
    if (items.isEmpty())
        return {};
    return AnalyzeOption::execOptionInFuntionString(AnalyzeOption::optionParameter(items, QStringLiteral("f")));
}

// A main bundle's name is a file name inside the add-on's folder, never a path elsewhere.
bool isPlainFileName(const QString& name)
{
    // A name like "../Other/x" contains a slash and fails here; joined to the add-on's path it
    // would lead out of the folder.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

AddOnManager::AddOnManager(const QString& addOnFolder, IDiraVudeInterface* host)
    : m_addOnFolder(addOnFolder)
    , m_host(host)
{
    initAddOnInfo();
}

AddOnManager::~AddOnManager() = default;

QString AddOnManager::trustedAddOnFolder()
{
    const QString program = platform::StandardFolders::programFolder();
    return program.isEmpty() ? QString() : program + QLatin1String("/AddOn");
}

void AddOnManager::report(const QString& problem)
{
    qCWarning(lcAddOn).noquote() << problem;
    m_problems.append(problem);
}

// Hands back an entry only if its entry data can be read. On every other path the result is null
// and *problem is set; on success *problem is left untouched.
std::unique_ptr<AddOnEntry> AddOnManager::loadEntry(const QString& entryBundlePath, const QString& addOnName,
                                                    QString* problem) const
{
    QString error;
    const auto bundle = platform::Bundle::open(entryBundlePath, &error);
    std::unique_ptr<platform::Object> principal = bundle ? bundle->createPrincipalObject(&error) : nullptr;
    if (!principal) {
        *problem = error;
        return nullptr;
    }
    // The cast is tested while principal still owns the object, so an object of the wrong class is
    // destroyed on return.
    auto* entry = dynamic_cast<AddOnEntry*>(principal.get());
    if (!entry) {
        *problem = QStringLiteral("the principal class %1 of %2 is no add-on entry")
                       .arg(bundle->principalClassName(), entryBundlePath);
        return nullptr;
    }
    principal.release();
    std::unique_ptr<AddOnEntry> kept(entry);
    if (kept->getAddOnEntryData())
        return kept;
    // Say what is wrong with the entry plist; the entry itself only answers "nothing".
    const QString plist = bundle->pathForResource(addOnName, QStringLiteral("plist"));
    QString reason;
    if (plist.isEmpty())
        *problem = QStringLiteral("%1 has no entry plist %2.plist").arg(entryBundlePath, addOnName);
    else if (!platform::PropertyList::readDictionaryFile(plist, &reason))
        *problem = QStringLiteral("the entry plist is broken: %1").arg(reason);
    else
        *problem = QStringLiteral("the entry plist %1 has no AddOnEntryData").arg(plist);
    return nullptr;
}

std::optional<QVariantMap> AddOnManager::loadAddOnEntryData(const QString& entryBundlePath) const
{
    // The add-on's name is that of the folder holding the bundle, in its own case:
    // "/x/Foo/kslmqfoo.plugin" gives "Foo".
    const QString addOnName = QFileInfo(QFileInfo(entryBundlePath).absolutePath()).fileName();
    QString problem;
    const auto entry = loadEntry(entryBundlePath, addOnName, &problem);
    return entry ? entry->getAddOnEntryData() : std::nullopt;
}

void AddOnManager::initAddOnInfo()
{
    // The old records must still be listed while their main objects are shut down; clearing first
    // would leave addOnMainUnload() nothing to walk.
    if (!m_addOnDataList.isEmpty()) {
        addOnMainUnload();
        m_addOnDataList.clear();
    }
    m_problems.clear();
    // QDir takes an empty path for the current directory, so without this return whatever lies
    // there would be scanned.
    if (m_addOnFolder.isEmpty()) {
        report(QStringLiteral("no add-on folder: the program's own folder cannot be found"));
        return;
    }
    // The add-ons' bundles share their parent folders: each is examined once in this pass.
    const platform::TrustedPath::Scan trustScan;
    const QDir folder(m_addOnFolder);
    // Name order: first matches depend on it, and the file system's own order is none.
    QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(names.begin(), names.end());
    for (const QString& name : std::as_const(names)) {
        const QString path = folder.filePath(name);
        if (!QFileInfo(path).isDir())
            continue;
        // Folder "Foo" gives "Foo/kslmqfoo.plugin". One arg() call fills all four places in a
        // single pass, so a folder name that contains "%2" is not expanded again.
        const QString entryPath = QStringLiteral("%1/%2%3.%4").arg(path, QStringLiteral("kslmq"), name.toLower(),
                                                                   QStringLiteral("plugin"));
        // A folder without an entry bundle is no add-on, and nothing to complain about.
        if (!QFileInfo(entryPath).isDir())
            continue;
        QString problem;
        std::unique_ptr<AddOnEntry> entry = loadEntry(entryPath, name, &problem);
        if (!entry) {
            report(QStringLiteral("add-on folder %1 is skipped: %2").arg(name, problem));
            continue;
        }
        // Dereferenced without a test because loadEntry() returns an entry only after this same
        // call has given a value.
        auto record = std::make_shared<AddOnData>(*entry->getAddOnEntryData());
        record->setAddOnEntryPath(entryPath);
        record->setHostInterface(m_host);
        const auto main = record->addOnEntryData()->addOnMain();
        const QString mainName = main ? main->addOnMainName() : QString();
        // A bad main name costs the add-on only its main path: the problem is reported and the
        // record is still added. An empty name is passed over silently.
        if (isPlainFileName(mainName))
            record->setAddOnMainPath(QStringLiteral("%1/%2").arg(path, mainName));
        else if (!mainName.isEmpty())
            report(QStringLiteral("add-on %1 names the main bundle \"%2\", which is no name inside its folder")
                       .arg(record->addOnID(), mainName));
        record->setAddOnEntry(std::move(entry));
        m_addOnDataList.append(record);
    }
    // A separate pass, because an add-on late in the list can name an earlier one in its batting
    // unit.
    for (const auto& record : std::as_const(m_addOnDataList))
        record->setAvailableUnit(addOnCheckAvailable(*record));
}

std::shared_ptr<AddOnData> AddOnManager::addOnDataWithAddOnId(const QString& addOnId) const
{
    const int index = addOnDataListIndexWithAddOnID(addOnId);
    return index < 0 ? nullptr : m_addOnDataList.at(index);
}

int AddOnManager::addOnDataListIndexWithAddOnID(const QString& addOnId) const
{
    // In Qt a null string equals an empty one, so without this test a null id would match a record
    // whose id is empty.
    if (addOnId.isNull())
        return -1;
    for (int i = 0; i < m_addOnDataList.size(); ++i) {
        if (m_addOnDataList.at(i)->addOnID() == addOnId)
            return i;
    }
    return -1;
}

bool AddOnManager::loadAddOnMain(int index)
{
    if (index < 0 || index >= m_addOnDataList.size())
        return false;
    return m_addOnDataList.at(index)->loadAddOnMain();
}

// Works from the whole current list, so the answer is final only after the scan. An add-on that is
// itself unavailable still rules out those it names, and two that name each other are both
// unavailable.
bool AddOnManager::addOnCheckAvailable(const AddOnData& record) const
{
    const auto data = record.addOnEntryData();
    if (!data || !data->isAvailable())
        return false;
    const QString id = data->addOnID();
    for (const auto& other : m_addOnDataList) {
        const auto otherData = other->addOnEntryData();
        // Skipping by id passes over the record itself and also any other record with the same id.
        if (!otherData || otherData->addOnID() == id)
            continue;
        const auto unit = otherData->unitAssociation();
        if (unit && unit->battingUnit().contains(id))
            return false;
    }
    // A cast across to another base: the interface pointer is turned into the platform::Object
    // that the registry checks. A null m_host gives a null host.
    const auto* host = dynamic_cast<const platform::Object*>(m_host);
    for (const QString& required : data->requiredBaseIF()) {
        if (!platform::ClassRegistry::conformsTo(host, required))
            return false;
    }
    return true;
}

bool AddOnManager::isAddOnSupportedOptions(const QString& options) const
{
    return getLiaisonAddOnDataExecOptions(options).index >= 0;
}

// The first available add-on with a complete entry for the function wins. An entry lacking its
// class name or interface is passed over and the search goes on; index stays -1 when nothing fits.
ExecOptionsMatch AddOnManager::getLiaisonAddOnDataExecOptions(const QString& options) const
{
    const QString keyword = functionKeyword(options);
    if (keyword.isEmpty())
        return {};
    for (int i = 0; i < m_addOnDataList.size(); ++i) {
        const AddOnData& record = *m_addOnDataList.at(i);
        if (!addOnCheckAvailable(record))
            continue;
        const auto app = record.addOnEntryData()->appAssociation();
        if (!app)
            continue;
        for (const auto& exec : app->execOptions()) {
            if (exec && exec->execOption() == keyword && !exec->classIfName().isEmpty() && !exec->IF().isEmpty())
                return { i, exec };
        }
    }
    return {};
}

void AddOnManager::addOnMainUnload()
{
    for (const auto& record : std::as_const(m_addOnDataList)) {
        AddOnMainBasic* main = record->addOnMainBasic();
        if (!main)
            continue;
        // The list is read afresh on each pass, because handing an object back may change it. The
        // loop ends only because each pass removes the record it took.
        for (QList<CreatedInterfaceRecordPtr> kept = record->createdIFArray(); !kept.isEmpty();
             kept = record->createdIFArray()) {
            const CreatedInterfaceRecordPtr first = kept.first();
            // Tearing down the view needs the object alive, so it comes before releaseInterface().
            // Objects that are no view, or whose view declines, are just released.
            if (auto* view = dynamic_cast<IAddOnView*>(first->instance); view && view->canDestroyView()) {
                view->destroyView();
                view->unInitialize();
            }
            main->releaseInterface(first->instance);
            record->removeObjFromCreatedIFArray(first);
        }
        // Comes last, when the main object has taken back its recorded interface objects.
        main->unInitialize();
    }
}
