/*
 * Copies the open catalog into the plain values of ProposalCatalogData. The three object lists are
 * fetched first, and files that pass isTarget go into a hash keyed by file id. Detail counts,
 * sensing state and the persons found on each photo are then merged into that hash, and event
 * masters are read with their file ids and events. The hash entries are copied into the result
 * last, once nothing more will change them. A failed list read returns the error code at once,
 * with the file list still empty and persons or masters possibly part filled.
 */
#include "addons/presentation/ProposalCatalog.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexImageObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <QHash>

#include <algorithm>

namespace {

// An unset value converts to 0, so objects without an id would all share the key 0.
qint64 idOf(const QVariant& v)
{
    return v.toLongLong();
}

// Detail information is loaded a slice at a time and let go at once, so a large library
// never holds all of it.
constexpr std::size_t kDetailSlice = 500;

void readDetails(CORVEXHelper* helper, const CorvexObjectList& files, QHash<qint64, ProposalPhoto>* photos)
{
    for (std::size_t at = 0; at < files.size(); at += kDetailSlice) {
        // The end is clamped to the list, so 1200 files give slices of 500, 500 and 200.
        const CorvexObjectList slice(files.begin() + std::ptrdiff_t(at),
                                     files.begin() + std::ptrdiff_t(std::min(files.size(), at + kDetailSlice)));
        helper->loadDetailInfoObjects(&slice, kCorvexFileObjectType);
        for (const CorvexObjectPtr& object : slice) {
            auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
            if (!file)
                continue;
            auto it = photos->find(idOf(file->fileId()));
            if (it == photos->end())
                continue;
            if (auto info = file->fileObjectInfo()) {
                // Negative counts become 0 before the cast; -1 would otherwise turn into
                // 4294967295.
                it->printCount = unsigned(qMax(0LL, info->printCount().toLongLong()));
                it->browseCount = unsigned(qMax(0LL, info->browseCount().toLongLong()));
            }
            if (auto image = std::dynamic_pointer_cast<CorvexImageObjectInfo>(file->fileDetailInfoObject())) {
                const QVariant sensing = image->sensingData();
                it->hasSensingData = !sensing.isNull() && !sensing.toByteArray().isEmpty();
            }
        }
        helper->releaseDetailInfoObjects(&slice, kCorvexFileObjectType);
    }
}

} // namespace

quint32 ProposalCatalog::read(ProposalCatalogData* data)
{
    *data = ProposalCatalogData();
    CORVEXHelper* helper = CORVEXHelper::existingInstance();
    if (!helper)
        return 0;
    // Set before the reads, so a caller can tell a failed read of an open catalog from having no
    // catalog.
    data->hasCatalog = true;

    // An empty kind reads as no list.
    OptionalCorvexObjectList persons, masters, files;
    if (helper->getPersonObjects(&persons) != kCatalogSuccess)
        return kReadFailed;
    if (helper->getEventMasterObjects(&masters) != kCatalogSuccess)
        return kReadFailed;
    if (CorvexUtilWrapper::getObjects(&files, kCorvexFileObjectType) != kCatalogSuccess)
        return kReadFailed;
    // Stands in for a list left unset, so the loops below need no separate check.
    const CorvexObjectList none;

    QHash<qint64, ProposalPhoto> photos;
    CorvexObjectList targets;
    for (const CorvexObjectPtr& object : files ? *files : none) {
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
        if (!file)
            continue;
        ProposalPhoto photo;
        photo.fileId = idOf(file->fileId());
        photo.path = helper->getFilePathWithObject(file.get());
        photo.takenDateTime = CorvexFileObjectExtension::takenDateTimeEx(*file);
        photo.fileType = file->fileType().toInt();
        photo.fileState = file->fileState().toInt();
        photo.rating = unsigned(qMax(0, file->rating().toInt()));
        // Tested before details and faces are merged: only id, path, date, type, state and rating
        // are filled in, so a rule on counts or persons would see their initial values here.
        if (!photo.isTarget())
            continue;
        photos.insert(photo.fileId, photo);
        targets.push_back(object);
    }
    // Only accepted files get their details loaded. This has to come before the hash entries are
    // copied into the result.
    readDetails(helper, targets, &photos);

    for (const CorvexObjectPtr& object : persons ? *persons : none) {
        auto person = std::dynamic_pointer_cast<CorvexPersonObject>(object);
        if (!person)
            continue;
        ProposalPerson p;
        p.personId = idOf(person->personId());
        p.relationshipType = person->relationshipType().toInt();
        p.personState = person->personState().toInt();
        p.name = person->personName().toString();
        const QDateTime birthday = CorvexPersonObjectExtension::birthdayEx(*person);
        if (birthday.isValid())
            p.birthday = birthday.date();
        OptionalCorvexObjectList faces;
        if (person->getFaceObjects(&faces) != 0)
            return kReadFailed;
        if (faces) {
            for (const CorvexObjectPtr& f : *faces) {
                auto face = std::dynamic_pointer_cast<CorvexFaceObject>(f);
                if (!face)
                    continue;
                auto it = photos.find(idOf(face->fileId()));
                // Faces on files that were not accepted are dropped, and a person with two faces
                // on one photo is listed once.
                if (it != photos.end() && !it->personIds.contains(p.personId))
                    it->personIds.append(p.personId);
            }
        }
        // A person is kept even when none of their faces is on an accepted photo.
        data->persons.append(p);
    }

    for (const CorvexObjectPtr& object : masters ? *masters : none) {
        auto master = std::dynamic_pointer_cast<CorvexEventMasterObject>(object);
        if (!master)
            continue;
        ProposalEventMaster m;
        m.eventMasterId = idOf(master->eventMasterId());
        m.eventType = master->eventType().toString();
        m.eventSubType = master->eventSubType().toString();
        m.name = master->eventName().toString();
        OptionalCorvexObjectList memberFiles, events;
        if (master->getFileObjects(&memberFiles) != 0 || master->getEventObjects(&events) != 0)
            return kReadFailed;
        if (memberFiles) {
            for (const CorvexObjectPtr& f : *memberFiles) {
                auto file = std::dynamic_pointer_cast<CorvexFileObject>(f);
                // Ids are taken unfiltered, so a master can name files that are not in
                // data->files; a lookup by these ids must allow for no match.
                if (file)
                    m.fileIds.append(idOf(file->fileId()));
            }
        }
        if (events) {
            for (const CorvexObjectPtr& e : *events) {
                auto event = std::dynamic_pointer_cast<CorvexEventObject>(e);
                if (!event)
                    continue;
                ProposalEvent pe;
                pe.eventId = idOf(event->eventId());
                pe.eventMasterId = m.eventMasterId;
                pe.start = CorvexEventObjectExtension::startDateEx(*event).date();
                pe.end = CorvexEventObjectExtension::endDateEx(*event).date();
                m.events.append(pe);
            }
        }
        data->masters.append(m);
    }

    // Kept in catalog order; the selection needs ids to find files again.
    for (const CorvexObjectPtr& object : targets) {
        auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
        // The hash has no order of its own, so targets gives the order and the hash gives the
        // finished photo.
        data->files.append(photos.value(idOf(file->fileId())));
    }
    return 0;
}
