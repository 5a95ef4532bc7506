// What the user or a feature says about a file: its catalog name after a rename, its rating,
// how often it was printed and viewed, and the descriptive properties that downloads bring.
// Counts and properties live in the file's common detail information, which may not exist
// yet: it is registered first, loaded for the change and released afterwards.
#include "catalog/db/FileService.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexFileObjectInfoExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/db/PrintOperationInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"

using facade::as;
using facade::intOf;
using InfoExt = CorvexFileObjectInfoExtension;

// Loads the files' information records, lets `change` change some of them (it answers those),
// writes those and then the files, and releases the records again.
template <typename Change>
quint32 FileService::changeInformation(const CorvexObjectList& files, Change change)
{
    // The result is not looked at: a failed registration does not stop the change, and the load on
    // the next line decides whether it goes on.
    registerDetailInfos(files);
    quint32 result = loadDetailInfoObjects(&files, kCorvexFileObjectType);
    if (result == kCatalogSuccess) {
        // Runs between load and release, so the callback can reach the information through the
        // file objects. An empty answer ends in success with nothing written.
        const CorvexObjectList written = change();
        if (!written.empty()) {
            result = CorvexUtilWrapper::updateObjects(written, kCorvexFileInfoObjectType, nullptr);
            // The files are written only after their information was stored.
            if (result == kCatalogSuccess)
                result = CorvexUtilWrapper::updateObjects(files, kCorvexFileObjectType, nullptr);
        }
    }
    // Reached after a failed load or write too, so the records are released on every path.
    releaseDetailInfoObjects(&files, kCorvexFileObjectType);
    return result;
}

quint32 FileService::registerDetailInfos(const CorvexObjectList& files)
{
    CorvexObjectList selected;
    for (const CorvexObjectPtr& f : files) {
        const auto file = as<CorvexFileObject>(f);
        // Files with a state above zero are passed over, as are objects that are not files.
        if (file && intOf(file->fileState()) <= 0)
            selected.push_back(f);
    }
    if (selected.empty())
        return kCatalogSuccess;
    // Stopped only when there is something to register, and started again whatever the result is.
    stopBackgroundRegistering();
    const quint32 result = registDetailInfos(selected, int(selected.size()), nullptr, nullptr);
    startBackgroundRegistering();
    return result;
}

quint32 FileService::setFileName(const CorvexObjectPtr& object, const QString& name, UpdateCorvexObjects* updates)
{
    const auto file = as<CorvexFileObject>(object);
    if (!file || !facade::isValidFileName(name))
        return kCatalogFailure;
    // The old path and name are read before the setter changes the record; the failure branch
    // needs both.
    const QString oldPath = getFilePathWithObject(file.get());
    const QVariant oldName = file->fileName();
    const QString newPath = facade::joinPath(file->folderPath().toString(), name);
    removeHashEntry(DBHelperUtility::createUppercaseFileHashString(oldPath));
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    // Changes the object in memory ahead of the database write, which is why a failed write has to
    // put the name back.
    CorvexFileObjectExtension::setFileNameEx(*file, name, set.get());
    const quint32 result = CorvexUtilWrapper::updateObjects({object}, kCorvexFileObjectType, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateFileObjects, set.own());
    startRegistering();
    // The old entry was removed above, so one branch or the other must set an entry again; without
    // it the record could not be found by its path.
    if (result == kCatalogSuccess) {
        setHashEntry(DBHelperUtility::createUppercaseFileHashString(newPath), object);
    } else {
        // The record keeps its stored name, and stays findable by it.
        file->setFileName(oldName);
        setHashEntry(DBHelperUtility::createUppercaseFileHashString(oldPath), object);
    }
    return result;
}

quint32 FileService::setFileName(const CorvexObjectPtr& file, const QString& name)
{
    if (!file || name.isEmpty())
        return kCatalogFailure;
    auto updates = std::make_shared<UpdateCorvexObjects>();
    const quint32 result = setFileName(file, name, updates.get());
    // The overload above was handed this set, so it leaves the announcement to this method, which
    // makes it whatever the result.
    announce(UpdateCorvexObjects::kUpdateFileObjects, updates);
    return result;
}

quint32 FileService::setRating(const CorvexObjectList& files, const QVariant& rate)
{
    if (rate.isNull())
        return kCatalogFailure;
    // The fallback of -100 lies below the accepted range, so a value that yields no number is
    // treated like a rating out of range: success, with nothing changed. Ratings from -1 to 5 are
    // stored; 6 is ignored. Only a null rating is a failure.
    const qint64 rating = intOf(rate, -100);
    if (files.empty() || rating < -1 || rating > 5)
        return kCatalogSuccess;
    auto updates = std::make_shared<UpdateCorvexObjects>();
    CorvexObjectList rated;
    for (const CorvexObjectPtr& f : files) {
        if (const auto file = as<CorvexFileObject>(f)) {
            CorvexFileObjectExtension::setRatingEx(*file, QVariant::fromValue(rating), updates.get());
            rated.push_back(f);
        }
    }
    const quint32 result = CorvexUtilWrapper::updateObjects(rated, kCorvexFileObjectType, updates.get());
    announce(UpdateCorvexObjects::kUpdateFileObjects, updates);
    return result;
}

quint32 FileService::addPrintCountWithInfo(const PrintOperationInfoList& infos)
{
    if (infos.empty())
        return kCatalogSuccess;
    CorvexObjectList files;
    for (const auto& info : infos) {
        if (info && info->file())
            files.push_back(info->file());
    }
    // The callback goes through the operations and not the files, because each one carries its own
    // amount to add.
    return changeInformation(files, [&] {
        CorvexObjectList written;
        for (const auto& op : infos) {
            const auto file = op ? as<CorvexFileObject>(op->file()) : nullptr;
            const auto info = file ? file->fileObjectInfo() : nullptr;
            // A negative amount is skipped, while zero is accepted and the record is still
            // written. The count is read anew for each operation, so two for the same file add up:
            // 3 printed, plus 2, plus 1, gives 6.
            if (!info || op->addValue() < 0)
                continue;
            InfoExt::setPrintCountEx(*info, QVariant::fromValue(intOf(info->printCount()) + op->addValue()), nullptr);
            written.push_back(info);
        }
        return written;
    });
}

quint32 FileService::incrementBrowseCount(const CorvexObjectList& files)
{
    if (files.empty())
        return kCatalogSuccess;
    // Wraps the whole change. changeInformation returns its failures instead of leaving early, so
    // startRegistering below is always reached.
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const quint32 result = changeInformation(files, [&] {
        CorvexObjectList written;
        for (const CorvexObjectPtr& f : files) {
            const auto file = as<CorvexFileObject>(f);
            const auto info = file ? file->fileObjectInfo() : nullptr;
            if (!info)
                continue;
            InfoExt::setBrowseCountEx(*info, QVariant::fromValue(intOf(info->browseCount()) + 1), nullptr);
            written.push_back(info);
        }
        return written;
    });
    startRegistering();
    return result;
}

quint32 FileService::setFileProperties(const QString& path, const QString& keyword, const QString& comment,
                                       const QString& author, const QString& workName, qint32 copyrightType,
                                       const QVariant& attributeTypes)
{
    if (path.isEmpty())
        return kCatalogFailure;
    CorvexObjectPtr object;
    getFileObjectFromPath(path, &object);
    const auto file = as<CorvexFileObject>(object);
    // A path without a record is not an error; there is nothing to describe.
    if (!file)
        return kCatalogSuccess;
    auto updates = std::make_shared<UpdateCorvexObjects>();
    const CorvexObjectList one{object};
    // The same register, load and release steps as in changeInformation, written out because this
    // method may have to create the information record and collects its changes in a change set.
    registerDetailInfos(one);
    quint32 result = loadDetailInfoObjects(&one, kCorvexFileObjectType);
    if (result == kCatalogSuccess) {
        std::shared_ptr<CorvexFileObjectInfo> info = file->fileObjectInfo();
        bool made = false;
        // The record can still be absent after a successful load. It is then created and attached
        // to the file before any property is set.
        if (!info) {
            info = CorvexFileObjectExtension::createFileObjectInfoEx(*file, updates.get());
            result = info ? setFileInfo(*file, info.get(), nullptr, false, updates.get()) : kCatalogFailure;
            made = info != nullptr;
        }
        if (result == kCatalogSuccess) {
            // Null means leave the stored text as it is. An empty string that is not null passes
            // this test and replaces the text.
            if (!keyword.isNull())
                InfoExt::setKeywordEx(*info, keyword, updates.get());
            if (!comment.isNull())
                InfoExt::setCommentEx(*info, comment, updates.get());
            if (!author.isNull())
                InfoExt::setAuthorEx(*info, author, updates.get());
            if (!workName.isNull())
                InfoExt::setWorkNameEx(*info, workName, updates.get());
            InfoExt::setCopyrightTypeEx(*info, QVariant::fromValue(qint64(copyrightType)), updates.get());
            if (!attributeTypes.isNull())
                InfoExt::setAttributeTypesEx(*info, attributeTypes, updates.get());
            // A record made above is not stored yet, so it is added before the update below, which
            // runs for new and existing records alike.
            if (made)
                result = CorvexUtilWrapper::addObjects({info}, kCorvexFileInfoObjectType, updates.get());
            if (result == kCatalogSuccess)
                result = CorvexUtilWrapper::updateObjects({info}, kCorvexFileInfoObjectType, updates.get());
        }
    }
    announce(UpdateCorvexObjects::kUpdateFileObjects, updates);
    // Comes after the announcement, so the information is still loaded while that is made; it is
    // also reached when the load failed.
    releaseDetailInfoObjects(&one, kCorvexFileObjectType);
    return result;
}
