// Detail information registration: files with only their base record are cut into units,
// checked for read access, given their common and kind-specific records, and moved on to
// state 10 or 20 (or 40 when there is nothing more to do, or nothing could be read); and
// sensed images sent back to be sensed again.
#include "catalog/db/RegistrationService.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexImageObjectInfoExtension.h"
#include "catalog/db/CorvexMovieObjectInfoExtension.h"
#include "catalog/db/CorvexPdfObjectInfoExtension.h"
#include "catalog/db/CorvexTemplateObjectInfoExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "common/util/MovieUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "catalog/objects/AdvancedCorvexObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/DetailInfoCorvexObject.h"

namespace {

bool stopped(const RegistrationService::CancelWord* cancel)
{
    return cancel && cancel->load() != CatalogContext::kThreadRunning;
}

// The owning file of a detail record, for the key of its recorded changes.
std::shared_ptr<CorvexFileObject> parentFileOf(const std::shared_ptr<DetailInfoCorvexObject>& detail)
{
    return detail ? std::dynamic_pointer_cast<CorvexFileObject>(detail->parentCorvexObject()) : nullptr;
}

} // namespace

quint32 RegistrationService::registDetailInfos(const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                                        UpdateCorvexObjects* updates)
{
    if (!m_domains.registerAnalysisInformationToDB() || files.empty())
        return kCatalogSuccess;
    CorvexObjectList candidates;
    for (const CorvexObjectPtr& f : files) {
        if (f && stateOf(f.get()) < 10)
            candidates.push_back(f);
    }
    if (candidates.empty())
        return kCatalogSuccess;
    const std::size_t unit = std::size_t(std::max(1, unitCount));
    const QString name = QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdate);
    const QString key = QString::fromLatin1(UpdateCorvexObjects::kDetailInfoUpdateState);
    for (std::size_t start = 0; start < candidates.size(); start += unit) {
        const CorvexObjectList part(candidates.begin() + qsizetype(start),
                                    candidates.begin() + qsizetype(std::min(candidates.size(), start + unit)));
        UpdateCorvexObjectsPtr own = updates ? nullptr : std::make_shared<UpdateCorvexObjects>();
        UpdateCorvexObjects* set = updates ? updates : own.get();
        const quint32 result = registDetailInfoUnits(part, cancel, set);
        const bool ends = result != kCatalogSuccess || stopped(cancel);
        if (own)
            UpdateCorvexObjects::dbUpdateNotification(
                name, key,
                QString::fromLatin1(ends ? UpdateCorvexObjects::kDetailInfoUpdateStop
                                         : UpdateCorvexObjects::kDetailInfoUpdateUpdate),
                own);
        // A failed unit tells why; a stopped one gives the cancel word's value.
        if (ends)
            return result != kCatalogSuccess || !cancel ? result : cancel->load();
    }
    return kCatalogSuccess;
}

quint32 RegistrationService::registDetailInfoUnits(const CorvexObjectList& files, const CancelWord* cancel,
                                            UpdateCorvexObjects* updates)
{
    if (files.empty())
        return kCatalogSuccess;
    CorvexObjectList fileInfos, imageInfos, movieInfos, pdfInfos, tempInfos;
    loadDetailInfoObjects(&files, kCorvexFileObjectType);
    quint32 result = kCatalogSuccess;
    AttributeTable attributes;
    {
        std::shared_lock guard(m_tableLock);
        attributes = m_attrHashTable; // shared copy: the table is not copied unless written meanwhile
    }
    for (const CorvexObjectPtr& object : files) {
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
        if (!file)
            continue;
        const QString path = getFilePathWithObject(file.get());
        if (!path.isEmpty()) {
            // A missing file (an unplugged disk, a file moved away) stays a candidate rather than
            // being given up; a file changed since the scan waits for the next scan.
            const std::optional<FileStat> now = DBHelperUtility::getFileStat(path);
            if (!now)
                continue;
            const QString hash = DBHelperUtility::createFileHashString(path, file->updateDateTime(), file->fileSize());
            const auto entry = attributes.constFind(hash);
            if (entry == attributes.constEnd() || DBHelperUtility::createFileHashString(path, *now) != hash
                || !DBHelperUtility::checkFileAccessAuthority(&*entry, DBHelperUtility::kAccessRead))
                continue;
        }
        if (stopped(cancel)) {
            result = cancel->load();
            break;
        }
        addDetailInfo(file, &fileInfos, &imageInfos, &movieInfos, &pdfInfos, &tempInfos, updates);
    }
    const std::pair<CorvexObjectList*, int> lists[] = {{&fileInfos, kCorvexFileInfoObjectType},
                                                       {&imageInfos, kCorvexImageInfoObjectType},
                                                       {&movieInfos, kCorvexMovieInfoObjectType},
                                                       {&pdfInfos, kCorvexPdfInfoObjectType},
                                                       {&tempInfos, kCorvexTemplateInfoObjectType}};
    // The unit's records and its files' states as one write: when the catalog refuses any
    // of it, nothing is stored, the files keep their stored states and the next pass takes
    // them up again. Waiting for the disk at each unit's commit took a quarter of the pass.
    const quint32 written = writeTogether([&]() -> quint32 {
        bool wrote = false;
        for (const auto& [list, type] : lists) {
            if (list->empty())
                continue;
            if (const quint32 rc = CorvexUtilWrapper::addObjects(*list, type, updates); rc != kCatalogSuccess)
                return rc;
            if (const quint32 rc = CorvexUtilWrapper::updateObjects(*list, type, updates); rc != kCatalogSuccess)
                return rc;
            wrote = true;
        }
        return wrote ? CorvexUtilWrapper::updateObjects(files, kCorvexFileObjectType, updates) : kCatalogSuccess;
    }, true); // a unit lost with the power is registered again by the next pass
    releaseDetailInfoObjects(&files, kCorvexFileObjectType);
    if (written != kCatalogSuccess) {
        setLastRegistrationError(QStringLiteral("The detail information of %1 files could not be stored").arg(files.size()));
        return written;
    }
    return result;
}

void RegistrationService::addDetailInfo(const std::shared_ptr<CorvexFileObject>& file, CorvexObjectList* fileInfos,
                                 CorvexObjectList* imageInfos, CorvexObjectList* movieInfos,
                                 CorvexObjectList* pdfInfos, CorvexObjectList* tempInfos, UpdateCorvexObjects* updates)
{
    if (!file || !updates || !fileInfos || !imageInfos || !movieInfos || !pdfInfos)
        return;
    using Ext = CorvexFileObjectExtension;
    const QString path = getFilePathWithObject(file.get());
    const std::shared_ptr<CorvexFileObjectInfo> info = Ext::createFileObjectInfoEx(*file, updates);
    const std::shared_ptr<DetailInfoCorvexObject> detail = Ext::createDetailInfoCorvexObjectEx(*file, updates);
    auto giveUp = [&] {
        Ext::setFileStateEx(*file, QVariant::fromValue(qint64(40)), updates);
        Ext::setFileTypeEx(*file, QVariant::fromValue(qint64(0)), updates);
    };
    if (!info || setFileInfo(*file, info.get(), detail.get(), true, updates) != kCatalogSuccess) {
        giveUp();
        return;
    }
    fileInfos->push_back(info);
    const int type = detail ? detail->detailInfoType() : 0;
    quint32 step = kCatalogSuccess;
    switch (type) {
    case kCorvexImageInfoObjectType:
        imageInfos->push_back(detail);
        return;
    case kCorvexMovieInfoObjectType:
        movieInfos->push_back(detail);
        step = setMovieInfoWithPath(path, detail, updates);
        break;
    case kCorvexPdfInfoObjectType:
        pdfInfos->push_back(detail);
        step = setPdfInfoWithPath(path, detail, updates);
        break;
    case kCorvexTemplateInfoObjectType:
        if (tempInfos)
            tempInfos->push_back(detail);
        step = setTemplateInfoWithPath(path, detail, updates);
        break;
    default:
        giveUp();
        return;
    }
    Ext::setFileStateEx(*file, QVariant::fromValue(qint64(40)), updates);
    if (step != kCatalogSuccess)
        Ext::setFileTypeEx(*file, QVariant::fromValue(qint64(0)), updates);
}

quint32 RegistrationService::setImageInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                           const QByteArray& sensingData, UpdateCorvexObjects* updates)
{
    auto image = std::dynamic_pointer_cast<CorvexImageObjectInfo>(detail);
    if (path.isEmpty() || !image || sensingData.isNull())
        return kCatalogFailure;
    const auto file = parentFileOf(detail);
    CorvexImageObjectInfoExtension::setSensingDataEx(*image, file.get(), QByteArray(sensingData.constData(),
                                                                                      sensingData.size()),
                                                     updates);
    return kCatalogSuccess;
}

quint32 RegistrationService::setMovieInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                           UpdateCorvexObjects* updates)
{
    auto movie = std::dynamic_pointer_cast<CorvexMovieObjectInfo>(detail);
    if (path.isEmpty() || !movie)
        return kCatalogFailure;
    // A movie that cannot be opened keeps no play time; the step still succeeds.
    MovieUtility::QTMoviePtr opened = MovieUtility::createQTMovieAtPath(path);
    if (opened) {
        const double seconds = opened->duration();
        if (seconds > 0) {
            const auto file = parentFileOf(detail);
            CorvexMovieObjectInfoExtension::setPlayTimeEx(*movie, file.get(), seconds, updates);
        }
    }
    MovieUtility::releaseQTMovie(std::move(opened));
    return kCatalogSuccess;
}

quint32 RegistrationService::setPdfInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                         UpdateCorvexObjects* updates)
{
    auto pdf = std::dynamic_pointer_cast<CorvexPdfObjectInfo>(detail);
    if (path.isEmpty() || !pdf)
        return kCatalogFailure;
    const int pages = VWNWUtility::pdfPageNum(path);
    const int password = VWNWUtility::pdfPasswordType(path);
    const auto file = parentFileOf(detail);
    CorvexPdfObjectInfoExtension::setPageCountEx(*pdf, file.get(), QVariant::fromValue(qint64(pages == -1 ? 0 : pages)),
                                                 updates);
    CorvexPdfObjectInfoExtension::setPasswordTypeEx(
        *pdf, file.get(), QVariant::fromValue(qint64(password != -1 && password != 0 ? 1 : 0)), updates);
    // A file that opens only with its password keeps its pages behind it: a PDF with the
    // password mark, not an undecodable file.
    return password == -1 || (pages == -1 && password == 0) ? kCatalogFailure : kCatalogSuccess;
}

quint32 RegistrationService::setTemplateInfoWithPath(const QString& path,
                                              const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                              UpdateCorvexObjects* updates)
{
    auto templ = std::dynamic_pointer_cast<CorvexTemplateObjectInfo>(detail);
    if (path.isEmpty() || !templ)
        return kCatalogFailure;
    CorvexTemplateObjectInfoExtension::setCustomDataEx(*templ, parentFileOf(detail).get(), QVariant(), updates);
    return kCatalogSuccess;
}

// ---- Database version -------------------------------------------------------------------

bool RegistrationService::setResensingState()
{
    OptionalCorvexObjectList files;
    if (CorvexUtilWrapper::getObjects(&files, kCorvexFileObjectType) != kCatalogSuccess || !files || files->empty())
        return false;
    CorvexObjectList selected;
    for (const CorvexObjectPtr& object : *files) {
        auto* file = dynamic_cast<CorvexFileObject*>(object.get());
        qint64 type = 0, state = 0;
        if (!file || !corvexkey::toInt64(file->fileType(), &type) || !corvexkey::toInt64(file->fileState(), &state))
            continue;
        if (type == 1 && state >= 30) {
            CorvexFileObjectExtension::setFileStateEx(*file, QVariant::fromValue(qint64(20)), nullptr);
            selected.push_back(object);
        }
    }
    // A failed write is reported, so that the version is not recorded and the step runs again.
    return selected.empty()
        || CorvexUtilWrapper::updateObjects(selected, kCorvexFileObjectType, nullptr) == kCatalogSuccess;
}
