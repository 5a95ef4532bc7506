/*
 * Keeps the face features of many persons in one file of records, each holding a dictionary blob
 * for the recognition library. The library works on one dictionary at a time, so the usual path is
 * to activate a record, call the library and, after a change, save the blob back. The open store,
 * its seek list and header and the index of the active record are shared through one state object.
 * setFolderPath has to come before instance(), which opens the store, checks it and sets a damaged
 * one aside. Callers name a person by a 64-bit id that joins record index and person id.
 */
#include "wrappers/mnl/MNLHelper.h"

#include "wrappers/mnl/MNLHelperState.h"
#include "wrappers/mnl/MNLWrapper.h"

#include "common/image/FaceImageUtility.h"

#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace mnlw {

MNLHelperState& helperState()
{
    // Built on the first call, which the language makes safe between threads; the locks inside it
    // guard only what takes them.
    static MNLHelperState state;
    return state;
}

} // namespace mnlw

namespace {

using mnlw::helperState;

const QString kModelVersionKey = QStringLiteral("ModelVersion");
const QString kReplacedKey = QStringLiteral("DictionaryReplaced");

QString infoPath()
{
    // Empty while no folder is set, so callers that write must be ready for an empty path.
    const QString& store = helperState().faceDicPath;
    return store.isEmpty() ? QString() : QFileInfo(store).absolutePath() + QLatin1Char('/') + QLatin1String(MNLHelper::kInfoName);
}

// A save that failed leaves the library with a change the store does not have: forget the
// active record so that the next operation loads what the store holds.
uint32_t afterSave(uint32_t rc)
{
    // No record has index -1, so the next activateMnlData cannot take its shortcut for the active
    // record and reads the store again.
    if (rc != 0)
        helperState().activeMnlDataIndex = -1;
    return rc;
}

int32_t dictionaryBlobSize()
{
    // 0 stands for a size the library cannot give. validateRecords then skips its size comparison,
    // and the search for a free record passes over none for being too small.
    int32_t size = 0;
    return MNLWrapper::mnlGetDictionaryDataSize(&size) == 0 ? size : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lifecycle

MNLHelper::~MNLHelper()
{
    // Only the helper that last took ownership may tear down the shared state. One that is still
    // held elsewhere after terminate() can be destroyed once a newer helper has opened the store,
    // and must leave that store alone.
    mnlw::MNLHelperState& st = helperState();
    if (st.owner != this)
        return;
    st.owner = nullptr;
    closeStore();
    st.activeMnlDataIndex = -1;
    if (m_mnlWrapper) {
        m_mnlWrapper->terminate();
        m_mnlWrapper.reset();
    }
}

void MNLHelper::setFolderPath(const QString& folder)
{
    // Only the path changes here: a helper that already exists keeps the store it has open, and
    // instance() goes on returning it.
    helperState().faceDicPath = folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(kStoreName));
}

void MNLHelper::releaseFolderPath()
{
    helperState().faceDicPath.clear();
}

QString MNLHelper::faceDicPath()
{
    return helperState().faceDicPath;
}

std::shared_ptr<MNLHelper> MNLHelper::instance()
{
    mnlw::MNLHelperState& st = helperState();
    // Held during the whole opening, so two threads cannot both open, check or replace the store.
    // Later callers get the finished helper.
    std::lock_guard<std::mutex> hold(st.instanceLock);
    if (st.instance)
        return st.instance;
    if (st.faceDicPath.isEmpty())
        return nullptr;

    std::shared_ptr<MNLHelper> helper(new MNLHelper());
    // Ownership is taken before the store is opened: on an early return the destructor cleans up
    // only for the owner.
    st.owner = helper.get();
    st.activeMnlDataIndex = -1;
    st.rebuild = FeatureRebuild::None;
    st.setAsidePath.clear();
    QFileInfo existing(st.faceDicPath);
    // This has to be found out before openStore, which writes a 4-byte header into an empty file;
    // afterwards a new store would no longer look new.
    const bool storeIsNew = !existing.exists() || existing.size() == 0;
    if (!openStore())
        return nullptr; // the helper's destruction closes what was opened
    // The helper keeps the wrapper so that its destructor can terminate it.
    helper->m_mnlWrapper = MNLWrapper::instance();

    // A damaged store is never used and never overwritten: it is kept aside under a name
    // of its own and a new store takes its place; the catalog then registers its
    // features again.
    if (storeLooksDamaged() || !validateRecords()) {
        // Closing also clears the damage flag and the seek list, so the verdict on the old file
        // does not carry over to its replacement.
        closeStore();
        if (!setStoreAside() || !openStore())
            return nullptr;
        st.rebuild = FeatureRebuild::DictionaryReplaced;
    }
    // Checking the records loads them into the library one after another. A blank dictionary
    // replaces the last one loaded, and no record counts as active.
    createNewMnlData();
    st.activeMnlDataIndex = -1;
    checkModelVersion(storeIsNew);
    // Published last, so a failed opening leaves no instance behind and a later call tries again
    // from the start.
    st.instance = helper;
    return helper;
}

QString MNLHelper::engineStartError()
{
    // An empty string means the engine runs. Otherwise each call tries to start it once more
    // before it reports a reason, so a caller can simply ask again later.
    if (m_mnlWrapper && m_mnlWrapper->started())
        return {};
    if (m_mnlWrapper && m_mnlWrapper->startAgain()) {
        checkModelVersion(false); // the version could not be read at opening
        return {};
    }
    const QString why = QString::fromStdString(MNLWrapper::startError());
    return QStringLiteral("The face recognition engine cannot start (%1); faces are sensed when it can.")
        .arg(why.isEmpty() ? QStringLiteral("its library did not load") : why);
}

void MNLHelper::terminate()
{
    mnlw::MNLHelperState& st = helperState();
    // Declared outside the locked block so that the reference is dropped after both locks are
    // released. If it is the last one, this object is destroyed at the end of the function, so no
    // member may be used after the block.
    std::shared_ptr<MNLHelper> released;
    {
        std::lock_guard<std::mutex> hold(st.terminateLock);
        std::lock_guard<std::mutex> holdInstance(st.instanceLock);
        if (st.instance.get() == this)
            released.swap(st.instance);
    }
}

void MNLHelper::removeFaceDictionaryData()
{
    const QString path = helperState().faceDicPath;
    if (path.isEmpty())
        return;
    // The journal goes with the file it belongs to. The info file stays, and with it the recorded
    // model version.
    QFile::remove(path);
    QFile::remove(DataFileAccessManager::journalPath(path));
}

// Opens or creates the store and fills the shared header and seek list. Success does not mean that
// the content is sound: a file with an unreadable header still opens, and instance() judges it
// afterwards with storeLooksDamaged and validateRecords.
bool MNLHelper::openStore()
{
    mnlw::MNLHelperState& st = helperState();
    const QFileInfo store(st.faceDicPath);
    if (!platform::SecureFile::makeFolders(store.absolutePath()))
        return false;
    // Temporary copies left by an interrupted write.
    const QDir folder(store.absolutePath());
    const QString prefix = QLatin1Char('.') + store.fileName() + QLatin1Char('.');
    // The names begin with a dot, so QDir::Hidden is needed to find them; the six question marks
    // match exactly six characters after the prefix.
    for (const QFileInfo& leftover : folder.entryInfoList({prefix + QLatin1String("??????")}, QDir::Files | QDir::Hidden))
        if (!leftover.isSymLink())
            QFile::remove(leftover.absoluteFilePath());

    st.dataFileAccessManager = DataFileAccessManager::initWithFilePath(st.faceDicPath);
    if (!st.dataFileAccessManager)
        return false;
    st.mnlDataSeekList.clear();
    st.mnlDataHeaderEntity = getMnlDataHeaderEntity();
    if (!st.mnlDataHeaderEntity) {
        // Only a new, empty file gets a header here; a file of 1 to 3 bytes is damaged and
        // goes aside with the rest (storeLooksDamaged).
        if (st.dataFileAccessManager->fileSize() == 0) {
            const MNLDataHeaderEntity fresh(0);
            // Written to the file first and kept in memory only once that has worked, so the two
            // agree.
            if (!setMnlDataHeaderEntity(&fresh)) {
                closeStore();
                return false;
            }
            st.mnlDataHeaderEntity = fresh;
        }
    }
    if (!updateMnlDataSeekList()) {
        closeStore();
        return false;
    }
    return true;
}

void MNLHelper::closeStore()
{
    mnlw::MNLHelperState& st = helperState();
    st.dataFileAccessManager.reset();
    st.mnlDataSeekList.clear();
    st.mnlDataHeaderEntity.reset();
    st.scanFoundDamage = false;
}

bool MNLHelper::storeLooksDamaged()
{
    const mnlw::MNLHelperState& st = helperState();
    // A negative largest id counts as damage because ids are handed out by counting up from this
    // value, which starts at 0 in a new store.
    return !st.mnlDataHeaderEntity || st.mnlDataHeaderEntity->maxPersonId < 0 || st.scanFoundDamage;
}

// Lets the library load each record that is in use, which replaces whatever dictionary it held.
// The active index is not updated here, so the caller has to reset both afterwards.
bool MNLHelper::validateRecords()
{
    const int32_t blobSize = dictionaryBlobSize();
    const int32_t count = mnlDataCount();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t used = helperState().mnlDataSeekList[size_t(i)].currentSize();
        // An empty record is valid: activateMnlData gives it a blank dictionary.
        if (used == 0)
            continue;
        // When the library reports a size, a used record must have exactly that size. With a blob
        // size of 1000, a record using 999 bytes condemns the store without being loaded.
        if (blobSize > 0 && used != blobSize)
            return false;
        std::optional<QByteArray> payload = readMnlData(i);
        if (!payload)
            return false;
        const uint32_t rc = MNLWrapper::mnlLoadDictionaryData(int32_t(payload->size()),
                                                               reinterpret_cast<const uint8_t*>(payload->constData()));
        // Only what the blob itself says counts: a library that cannot work (not
        // initialised, out of memory) does not make the store damaged.
        if (rc == 3 || rc == 7 || rc == 8)
            return false;
    }
    return true;
}

// Renames the store file, which instance() has closed before, and notes the replacement in the
// info file. False means that the rename failed and the file is still in its place.
bool MNLHelper::setStoreAside()
{
    mnlw::MNLHelperState& st = helperState();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = st.faceDicPath + QLatin1String(".damaged-") + stamp;
    // rename would silently replace an existing file, so a free name is sought by adding -2, -3
    // and so on. The test for a link is separate because exists() follows links and reports a
    // dangling one as absent.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = st.faceDicPath + QLatin1String(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (::rename(QFile::encodeName(st.faceDicPath).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    st.setAsidePath = target;
    std::fprintf(stderr, "Face dictionary %s is damaged; kept as %s\n", qPrintable(st.faceDicPath), qPrintable(target));
    // The verdict outlives this session: until the catalog has registered its features
    // again, every opening reports it.
    QVariantMap info;
    // Existing entries are kept, above all the recorded model version: if that differs from the
    // current one, checkModelVersion still has to notice it.
    if (std::optional<QVariantMap> old = platform::PropertyList::readDictionaryFile(infoPath()))
        info = *old;
    info.insert(kReplacedKey, true);
    // Features the catalog keeps without a recorded model are taken to be of this one.
    if (!info.contains(kModelVersionKey) && currentModelVersion() >= 0)
        info.insert(kModelVersionKey, qlonglong(currentModelVersion()));
    platform::PropertyList::writeFile(infoPath(), info);
    return true;
}

// Compares the library's model with the recorded one and sets the rebuild reason. A changed or
// unreadable version outranks a replaced dictionary. When the versions match and no replacement is
// noted, the reason stays as it was.
void MNLHelper::checkModelVersion(bool storeIsNew)
{
    mnlw::MNLHelperState& st = helperState();
    const int32_t current = currentModelVersion();
    if (current < 0)
        return; // the library cannot say; nothing is decided or written
    bool storeHasFeatures = false;
    // Records whose size in use is 0 hold no features, so a store made only of these needs no
    // rebuild when its model is unknown.
    for (const MNLDataSeekInfo& info : st.mnlDataSeekList)
        storeHasFeatures = storeHasFeatures || info.currentSize() > 0;

    const QString path = infoPath();
    if (!QFileInfo::exists(path)) {
        // The second condition also covers the call from engineStartError, which passes false even
        // for a store that was new at opening but has no features yet.
        if (storeIsNew || !storeHasFeatures) {
            platform::PropertyList::writeFile(path, QVariantMap {{kModelVersionKey, qlonglong(current)}});
            return;
        }
        // Features of an unknown model.
        st.rebuild = FeatureRebuild::ModelVersionChanged;
        return;
    }
    std::optional<QVariantMap> info = platform::PropertyList::readDictionaryFile(path);
    const QVariant recorded = info ? info->value(kModelVersionKey) : QVariant();
    // The type is checked as well as the value, since toLongLong would also accept a numeric
    // string or turn other content into 0.
    if (!info || recorded.typeId() != QMetaType::LongLong || recorded.toLongLong() != current)
        st.rebuild = FeatureRebuild::ModelVersionChanged;
    else if (info->value(kReplacedKey).toBool())
        st.rebuild = FeatureRebuild::DictionaryReplaced;
}

MNLHelper::FeatureRebuild MNLHelper::featureRebuildNeeded()
{
    return helperState().rebuild;
}

int32_t MNLHelper::currentModelVersion()
{
    int32_t version = 0;
    // -1 marks a version that could not be read; callers test for a negative value.
    return MNLWrapper::mnlGetModelVersion(&version) == 0 ? version : -1;
}

// To be called once the catalog has registered its features again.
bool MNLHelper::recordFeaturesRebuilt()
{
    const int32_t current = currentModelVersion();
    const QString path = infoPath();
    if (current < 0 || path.isEmpty())
        return false;
    // The new content holds the version alone, which drops the note about a replaced dictionary.
    // The reason in memory is cleared only after this write, so a failed one keeps the rebuild
    // pending.
    if (!platform::PropertyList::writeFile(path, QVariantMap {{kModelVersionKey, qlonglong(current)}}))
        return false;
    helperState().rebuild = FeatureRebuild::None;
    return true;
}

QString MNLHelper::setAsideStorePath()
{
    return helperState().setAsidePath;
}

// ---------------------------------------------------------------------------------------
// External ids

int64_t MNLHelper::convertExternalPersonId(int32_t index, int32_t personId)
{
    // The record index fills the upper 32 bits and the person id the lower: index 2 and person 5
    // give 8589934597. Going through uint32_t keeps a negative person id from spreading its sign
    // bits over the index.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(index)) << 32)
                                | static_cast<uint64_t>(static_cast<uint32_t>(personId)));
}

MNLIndexPerson MNLHelper::getMnlDataIndexAndPersonId(int64_t externalId)
{
    return MNLIndexPerson::initWithExternalId(externalId);
}

// ---------------------------------------------------------------------------------------
// Records and the library

int32_t MNLHelper::activeMnlDataIndex()
{
    return helperState().activeMnlDataIndex;
}

// Makes the library hold the given record. Methods that work on a record go through here first,
// since library calls carry no record index and act on whatever is loaded.
uint32_t MNLHelper::activateMnlData(int32_t index)
{
    mnlw::MNLHelperState& st = helperState();
    // Skips reading and loading when the record is already there. This relies on every failed
    // change resetting the index through afterSave.
    if (index == st.activeMnlDataIndex)
        return 0;
    std::optional<QByteArray> payload = readMnlData(index);
    if (!payload)
        return 8;
    uint32_t rc;
    // A record without payload stands for a dictionary with nobody in it.
    if (payload->isEmpty()) {
        rc = createNewMnlData();
    } else {
        // The library keeps its dictionary when it refuses a blob, so the active record
        // stays what it was; a damaged blob (8) is such a refusal too.
        rc = MNLWrapper::mnlLoadDictionaryData(int32_t(payload->size()),
                                               reinterpret_cast<const uint8_t*>(payload->constData()));
        if (rc != 8)
            rc = MNLWrapper::convertErrorCode(rc);
    }
    if (rc != 0)
        return rc;
    st.activeMnlDataIndex = index;
    return 0;
}

// Gives the library a blank dictionary by stopping and starting it. The active index is left
// alone, so the caller has to set it to match.
uint32_t MNLHelper::createNewMnlData()
{
    MNLWrapper::mnlUninitialize();
    return MNLWrapper::mnlInitialize();
}

bool MNLHelper::existMnlData(int32_t index)
{
    return index >= 0 && index < mnlDataCount();
}

// Copies the library's current dictionary into the given record. It does not check that this
// record is the active one; saving under another index would overwrite that record with the wrong
// persons.
uint32_t MNLHelper::saveMnlDictionaryData(int32_t index)
{
    if (index == -1)
        return 0;
    int32_t size = 0;
    if (const uint32_t rc = MNLWrapper::mnlGetDictionaryDataSize(&size))
        return rc;
    std::unique_ptr<uint8_t[]> buffer;
    // FaceImageUtility supplies the buffer, and its refusal is treated like an unusable size.
    if (size <= 0 || !FaceImageUtility::getBuffer(size, &buffer))
        return 5; // nothing could be saved: never reported as done
    int32_t actual = 0;
    const uint32_t rc = MNLWrapper::mnlGetDictionaryData(size, buffer.get(), &actual);
    QByteArray payload("");
    if (rc == 0)
        payload = QByteArray(reinterpret_cast<const char*>(buffer.get()), std::clamp(actual, 0, size));
    // Code 6 is accepted and stores the empty payload, which the next activation turns into a
    // blank dictionary. Other codes leave the record untouched.
    if (rc != 0 && rc != 6)
        return rc;
    return writeMnlData(index, payload) ? 0 : 4;
}

// ---------------------------------------------------------------------------------------
// Persons and features

int32_t MNLHelper::searchIndexOfNotMaxPersonIdCount()
{
    const int32_t blobSize = dictionaryBlobSize();
    const int32_t count = mnlDataCount();
    for (int32_t i = 0; i < count; ++i) {
        // A filler record (appended empty) can never take a dictionary: new persons put
        // there could never be saved.
        if (helperState().mnlDataSeekList[size_t(i)].allocSize() < blobSize)
            continue;
        const int32_t persons = getRegisteredPersonIdCount(i);
        if (persons < 0)
            return kNoIndex;
        if (persons < kMaxPersonsPerRecord)
            return i;
    }
    return kNoIndex;
}

// Only proposes an id; nothing is reserved. Until registerFeature has stored a feature under it, a
// second call can return the same one.
int64_t MNLHelper::getNewPersonId()
{
    int32_t record = searchIndexOfNotMaxPersonIdCount();
    if (record == kNoIndex) {
        if (mnlDataCount() >= kMaxRecords)
            return kNoPerson;
        // One past the last index: registerFeature sees that this record does not exist and starts
        // a blank dictionary for it.
        record = mnlDataCount();
    }
    const int32_t top = maxPersonId();
    if (top == INT32_MAX)
        return kNoPerson;
    // The counter covers the whole store, not one record. With a largest id of 41 and room in
    // record 2, the result is 2 * 4294967296 + 42 = 8589934634.
    return convertExternalPersonId(record, top + 1);
}

// Loads or starts the record named in the id, adds the feature, saves the record and then raises
// the largest person id if needed. Both outputs are written only when 0 is returned.
uint32_t MNLHelper::registerFeature(const QByteArray& feature, int64_t personID, int32_t* featureID, bool* newPerson)
{
    if (!featureID || !newPerson)
        return 3;
    mnlw::MNLHelperState& st = helperState();
    const MNLIndexPerson split = getMnlDataIndexAndPersonId(personID);
    if (split.index < 0 || split.index >= kMaxRecords)
        return 3;
    const bool exists = existMnlData(split.index);
    if (exists) {
        if (const uint32_t rc = activateMnlData(split.index))
            return rc;
        const int32_t n = getFeatureIdCount(split.index, split.personId);
        if (n < 0)
            return 8;
        // A full person is not an error: the result is 0 with kFullFeatureId, and the dictionary
        // is not changed.
        if (n >= kMaxFeaturesPerPerson) {
            *featureID = kFullFeatureId;
            *newPerson = false;
            return 0;
        }
    } else {
        if (const uint32_t rc = createNewMnlData())
            return afterSave(rc);
        // Marked active before the store has the record, so each failure from here on must go
        // through afterSave, or the index would name a dictionary that was never saved.
        st.activeMnlDataIndex = split.index;
    }
    int32_t size = 0;
    if (const uint32_t rc = MNLWrapper::mnlGetFeatureSize(&size))
        return afterSave(rc);
    // The library reads `size` bytes of the feature: a shorter one is refused.
    if (feature.size() < size)
        return exists ? 3 : afterSave(3);
    int32_t localId = -1;
    bool localNew = false;
    if (const uint32_t rc = MNLWrapper::mnlRegisterFeature(size, reinterpret_cast<const uint8_t*>(feature.constData()),
                                                          split.personId, &localId, &localNew))
        return afterSave(rc);
    if (const uint32_t rc = afterSave(saveMnlDictionaryData(split.index)))
        return rc;
    // Raised only after the record is saved. Removing features does not lower it, so after person
    // 42 is registered and removed the next proposal is still 43.
    if (split.personId > maxPersonId()) {
        const MNLDataHeaderEntity header(split.personId);
        setMnlDataHeaderEntity(&header);
        st.mnlDataHeaderEntity = header;
    }
    *featureID = localId;
    *newPerson = localNew;
    return 0;
}

uint32_t MNLHelper::removeFeature(int64_t personID, int32_t featureId, bool* available)
{
    if (!available)
        return 3;
    const MNLIndexPerson split = getMnlDataIndexAndPersonId(personID);
    if (const uint32_t rc = activateMnlData(split.index))
        return rc;
    bool still = false;
    if (const uint32_t rc = MNLWrapper::mnlRemoveFeature(split.personId, featureId, &still))
        return rc;
    *available = still;
    // The caller's flag is set before this save, so it can hold a value even when an error is
    // returned.
    return afterSave(saveMnlDictionaryData(split.index));
}

uint32_t MNLHelper::removeFeaturesOfPersonalId(int64_t personID)
{
    const MNLIndexPerson split = getMnlDataIndexAndPersonId(personID);
    if (const uint32_t rc = activateMnlData(split.index))
        return rc;
    if (const uint32_t rc = MNLWrapper::mnlRemoveFeaturesOfPersonalID(split.personId))
        return rc;
    return afterSave(saveMnlDictionaryData(split.index));
}

// Goes record by record rather than id by id, so that each is loaded and saved at most once
// however many ids it holds. Ids whose index matches no record are ignored. An error stops the
// work, but records saved before it stay changed.
uint32_t MNLHelper::removeFeature(const QList<int64_t>& personIds, const QList<std::pair<int64_t, int32_t>>& featureIds)
{
    const int32_t count = mnlDataCount();
    for (int32_t i = 0; i < count; ++i) {
        if (const uint32_t rc = activateMnlData(i))
            return rc;
        bool changed = false;
        for (int64_t id : personIds) {
            const MNLIndexPerson split = getMnlDataIndexAndPersonId(id);
            if (split.index != i)
                continue;
            changed = true;
            if (const uint32_t rc = MNLWrapper::mnlRemoveFeaturesOfPersonalID(split.personId))
                return afterSave(rc);
        }
        for (const auto& [id, feature] : featureIds) {
            const MNLIndexPerson split = getMnlDataIndexAndPersonId(id);
            if (split.index != i)
                continue;
            changed = true;
            bool still = false;
            // Earlier removals from this record may exist only in the library at this point;
            // afterSave makes the next use load the stored record, which undoes them.
            if (const uint32_t rc = MNLWrapper::mnlRemoveFeature(split.personId, feature, &still))
                return afterSave(rc);
        }
        // A record nothing was taken from holds what the store holds: writing it again
        // would only rewrite the same bytes.
        if (changed)
            if (const uint32_t rc = afterSave(saveMnlDictionaryData(i)))
                return rc;
    }
    return 0;
}

int32_t MNLHelper::getRegisteredPersonIdCount(int32_t index)
{
    if (activateMnlData(index) != 0)
        return kNoCount;
    int32_t count = 0;
    if (MNLWrapper::mnlGetPersonalIDCount(&count) != 0)
        return kNoCount;
    return count;
}

std::optional<QList<int32_t>> MNLHelper::getRegisteredPersonIdList(int32_t index)
{
    // Counting activates the record, so the calls below read their ids from the right dictionary.
    const int32_t count = getRegisteredPersonIdCount(index);
    if (count < 0)
        return std::nullopt;
    QList<int32_t> ids;
    ids.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        if (MNLWrapper::mnlGetPersonalID(i, &id) != 0)
            return std::nullopt;
        ids.append(id);
    }
    return ids;
}

std::optional<QList<int64_t>> MNLHelper::getRegisteredPersonIdList()
{
    QList<int64_t> all;
    for (int32_t i = 0; i < mnlDataCount(); ++i) {
        std::optional<QList<int32_t>> ids = getRegisteredPersonIdList(i);
        // One unreadable record discards the whole result, so a caller never takes a partial list
        // for a complete one.
        if (!ids)
            return std::nullopt;
        for (int32_t id : *ids)
            all.append(convertExternalPersonId(i, id));
    }
    return all;
}

int32_t MNLHelper::getFeatureIdCount(int32_t index, int32_t personId)
{
    if (activateMnlData(index) != 0)
        return kNoCount;
    std::optional<QList<int32_t>> persons = getRegisteredPersonIdList(index);
    if (!persons)
        return kNoCount;
    // A person who is not in the record has 0 features, which callers can tell from kNoCount, the
    // sign of a failure.
    if (!persons->contains(personId))
        return 0;
    int32_t count = 0;
    if (MNLWrapper::mnlGetFeatureIDCount(personId, &count) != 0)
        return kNoCount;
    return count;
}

int32_t MNLHelper::getFeatureIdCount(int64_t externalId)
{
    const MNLIndexPerson split = getMnlDataIndexAndPersonId(externalId);
    return getFeatureIdCount(split.index, split.personId);
}

std::optional<QList<int32_t>> MNLHelper::getFeatureIdList(int32_t index, int32_t personId)
{
    const int32_t count = getFeatureIdCount(index, personId);
    if (count < 0)
        return std::nullopt;
    QList<int32_t> ids;
    ids.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        if (MNLWrapper::mnlGetFeatureID(personId, i, &id) != 0)
            return std::nullopt;
        ids.append(id);
    }
    return ids;
}

// Returns one byte array for each feature of the person. An unknown person gives an empty list, a
// failed call none at all.
std::optional<QList<QByteArray>> MNLHelper::getFeatures(int64_t externalId)
{
    const MNLIndexPerson split = getMnlDataIndexAndPersonId(externalId);
    // This also leaves the person's record active, which mnlGetFeature below depends on.
    const std::optional<QList<int32_t>> ids = getFeatureIdList(split.index, split.personId);
    if (!ids)
        return std::nullopt;
    int32_t size = 0;
    if (MNLWrapper::mnlGetFeatureSize(&size) != 0 || size <= 0)
        return std::nullopt;
    QList<QByteArray> features;
    for (int32_t id : *ids) {
        QByteArray bytes(size, '\0');
        int32_t actual = 0;
        if (MNLWrapper::mnlGetFeature(split.personId, id, size, reinterpret_cast<uint8_t*>(bytes.data()), &actual) != 0)
            return std::nullopt;
        // The reported length is held between 0 and the buffer's size before the array is cut to
        // it.
        bytes.truncate(std::clamp(actual, 0, size));
        features.append(bytes);
    }
    return features;
}

std::optional<QList<int32_t>> MNLHelper::getFeatureIdList(int64_t externalId)
{
    const MNLIndexPerson split = getMnlDataIndexAndPersonId(externalId);
    return getFeatureIdList(split.index, split.personId);
}

uint32_t MNLHelper::featureIdCount(int64_t personId, int32_t* count)
{
    if (!count)
        return 3;
    int32_t local = 0;
    // Only the lower 32 bits of the id are used and no record is activated, so the question goes
    // to the dictionary the library holds now. For 8589934597 it asks about person 5, whatever the
    // record index says.
    const uint32_t rc = MNLWrapper::mnlGetFeatureIDCount(static_cast<int32_t>(static_cast<uint32_t>(personId)), &local);
    // Code 3 is turned into a count of 0 rather than passed on as an error.
    if (rc == 3) {
        *count = 0;
        return 0;
    }
    if (rc != 0)
        return rc;
    *count = local;
    return 0;
}

// Adds up the features in the dictionary the library holds now, not in the whole store; the caller
// decides which record that is. The output is written only when 0 is returned.
uint32_t MNLHelper::allFeatureCount(int32_t* count)
{
    if (!count)
        return 3;
    int32_t persons = 0;
    if (const uint32_t rc = MNLWrapper::mnlGetPersonalIDCount(&persons))
        return rc;
    int32_t total = 0;
    uint32_t last = 0;
    for (int32_t i = 0; i < persons; ++i) {
        int32_t id = 0, n = 0;
        last = MNLWrapper::mnlGetPersonalID(i, &id);
        if (last == 0)
            last = MNLWrapper::mnlGetFeatureIDCount(id, &n);
        if (last == 0)
            total += n;
    }
    if (last != 0)
        return last;
    *count = total;
    return 0;
}
