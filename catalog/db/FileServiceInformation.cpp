// What the information panels show of a file (name, date, size, rating, events, persons,
// work name, author), and, for a set of files, the persons in them and their faces grouped
// by person. Reading only: file information that is still missing is made for the summary
// and not stored.
#include "catalog/db/FileService.h"

#include "catalog/db/CorvexEventMasterObjectExtension.h"
#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/db/FileInformation.h"
#include "catalog/db/FilePersonInfo.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "common/util/FileUtility.h"

#include <algorithm>

using facade::as;
using facade::intOf;

namespace {

// Three-way comparison for sorting: 3 against 10 gives -1. Comparing instead of subtracting avoids
// overflow and the narrowing of a 64-bit difference to int. An id that cannot be read as an
// integer gives 0.
int compareIds(const QVariant& a, const QVariant& b)
{
    qint64 x = 0, y = 0;
    if (!corvexkey::toInt64(a, &x) || !corvexkey::toInt64(b, &y))
        return 0;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Names joined with "," (no blanks), in the order given.
QString joinNames(const QStringList& names)
{
    return names.join(QLatin1Char(','));
}

} // namespace

// Gives 0 when either object is not an event master, so the stable sort that uses it leaves such a
// pair in its present order.
int FileService::sortEventMasterIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    const auto ma = as<CorvexEventMasterObject>(a), mb = as<CorvexEventMasterObject>(b);
    return ma && mb ? compareIds(ma->eventMasterId(), mb->eventMasterId()) : 0;
}

int FileService::sortPersonIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    const auto pa = as<CorvexPersonObject>(a), pb = as<CorvexPersonObject>(b);
    return pa && pb ? compareIds(pa->personId(), pb->personId()) : 0;
}

// Fills a local record step by step and hands it out only at the end, so when the event or person
// step fails the caller's pointer is untouched.
quint32 FileService::getFileInformation(const CorvexObjectPtr& object, std::shared_ptr<FileInformation>* out)
{
    const auto file = as<CorvexFileObject>(object);
    if (!file || !out)
        return kCatalogFailure;
    auto info = std::make_shared<FileInformation>();
    info->setFileName(file->fileName().toString());
    // The result is not checked: a failed detail load does not keep the panels from showing the
    // name, size and rating.
    setFileInformationFromFileObjectInfo(object, info.get());
    // The catalog's stored null date stands for no date. Leaving the field unset makes the getter
    // return an invalid date, which the archive also omits.
    if (!file->takenDateTime().isNull()
        && file->takenDateTime().toDateTime() != CorvexObjectExtensionUtil::storedNullDate())
        info->setTakenDateTime(CorvexFileObjectExtension::takenDateTimeEx(*file));
    info->setFileSize(QVariant::fromValue(FileUtility::convertKB(intOf(file->fileSize()))));
    info->setRating(file->rating());
    info->setImageCount(QVariant::fromValue(qint64(0)));
    info->setPaperSize(QStringLiteral(""));
    quint32 result = setInformationFromEventMasterObject(object, info.get());
    if (result != kCatalogSuccess)
        return result;
    result = setInformationFromPersonObject(object, info.get());
    if (result != kCatalogSuccess)
        return result;
    *out = std::move(info);
    return kCatalogSuccess;
}

// Builds the summary of the face's file first, then narrows the person name to this face. When the
// face has no person, the names gathered from all the file's faces remain.
quint32 FileService::getFileInformationFromFace(const CorvexObjectPtr& object, std::shared_ptr<FileInformation>* out)
{
    const auto face = as<CorvexFaceObject>(object);
    if (!face || !out)
        return kCatalogFailure;
    CorvexObjectPtr file;
    quint32 result = CorvexFaceObjectExtension::getFileObjectEx(*face, &file);
    if (result != kCatalogSuccess)
        return result;
    std::shared_ptr<FileInformation> info;
    result = getFileInformation(file, &info);
    if (result != kCatalogSuccess)
        return result;
    // The record is handed out whatever this step returns, so a caller can get both a filled
    // summary and a failure code.
    result = setInformationFromFaceObjects({object}, info.get());
    *out = std::move(info);
    return result;
}

quint32 FileService::setFileInformationFromFileObjectInfo(const CorvexObjectPtr& object, FileInformation* info)
{
    const auto file = as<CorvexFileObject>(object);
    if (!file || !info)
        return kCatalogFailure;
    // Set before anything can fail, so every file that gets this far carries a definite 0 and not
    // a missing mark.
    info->setIsSecurityPdf(QVariant::fromValue(qint64(0)));
    const CorvexObjectList one{object};
    // The result is kept and returned only at the end. There is no early return between this load
    // and the release below, so the two stay paired; keep it that way when adding steps.
    const quint32 result = loadDetailInfoObjects(&one, kCorvexFileObjectType);
    std::shared_ptr<CorvexFileObjectInfo> fileInfo = file->fileObjectInfo();
    if (!fileInfo) {
        // Made for the summary only; not written to the catalog.
        fileInfo = CorvexFileObjectExtension::createFileObjectInfoEx(*file, nullptr);
        if (fileInfo)
            setFileInfo(*file, fileInfo.get(), nullptr, false, nullptr);
    }
    if (fileInfo) {
        info->setWorkName(fileInfo->workName().toString());
        info->setAuthor(fileInfo->author().toString());
    }
    // The detail object is read as PDF information. A missing object or password type 0 gives the
    // mark 0, and any other password type, say 2, gives 1.
    if (intOf(file->fileType()) == 4) {
        const auto pdf = as<CorvexPdfObjectInfo>(file->fileDetailInfoObject());
        info->setIsSecurityPdf(QVariant::fromValue(qint64(pdf && intOf(pdf->passwordType()) != 0 ? 1 : 0)));
    }
    // Comes after the last use of the detail objects, with the same one-element list and type that
    // were loaded.
    releaseDetailInfoObjects(&one, kCorvexFileObjectType);
    return result;
}

quint32 FileService::setInformationFromEventMasterObject(const CorvexObjectPtr& object, FileInformation* info)
{
    const auto file = as<CorvexFileObject>(object);
    if (!file || !info)
        return kCatalogFailure;
    OptionalCorvexObjectList masters;
    const quint32 result = CorvexFileObjectExtension::getEventMasterObjectsEx(*file, &masters);
    // A file without events is no error: the event name is simply left missing and the lookup's
    // own result is returned.
    if (result != kCatalogSuccess || !masters || masters->empty())
        return result;
    CorvexObjectList sorted = *masters;
    // Orders the names by event id, not by name: events 12 and 3 are shown as the name of 3, then
    // that of 12. Equal ids keep the order in which they were fetched.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) { return sortEventMasterIdFunction(a, b) < 0; });
    QStringList names;
    for (const CorvexObjectPtr& m : sorted) {
        const QString name = as<CorvexEventMasterObject>(m)->eventName().toString();
        if (!name.isEmpty())
            names.append(name);
    }
    info->setEventName(joinNames(names));
    return result;
}

// Collects the file's faces and leaves the naming to setInformationFromFaceObjects, which
// getFileInformationFromFace also uses for a single face.
quint32 FileService::setInformationFromPersonObject(const CorvexObjectPtr& file, FileInformation* info)
{
    if (!file || !info)
        return kCatalogFailure;
    OptionalCorvexObjectList faces;
    const quint32 result = getFaceObjectsWithFile(file, &faces);
    if (result != kCatalogSuccess || !faces || faces->empty())
        return result;
    return setInformationFromFaceObjects(*faces, info);
}

quint32 FileService::setInformationFromFaceObjects(const CorvexObjectList& faces, FileInformation* info)
{
    if (!info)
        return kCatalogFailure;
    if (faces.empty())
        return kCatalogSuccess;
    CorvexObjectList persons;
    quint32 result = kCatalogSuccess;
    for (const CorvexObjectPtr& f : faces) {
        const auto face = as<CorvexFaceObject>(f);
        if (!face)
            continue;
        CorvexObjectPtr person;
        // A failed lookup does not end the walk, so one face cannot hide the persons of the
        // others. The variable holds the code of the latest lookup.
        result = CorvexFaceObjectExtension::getPersonObjectEx(*face, &person);
        if (person)
            persons.push_back(person);
    }
    if (persons.empty())
        return result;
    // Sorting by person id makes the text independent of the order of the faces. Repeats are kept:
    // faces of persons 7, 2 and 7 give the name of 2 once, then that of 7 twice.
    std::stable_sort(persons.begin(), persons.end(),
                     [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) { return sortPersonIdFunction(a, b) < 0; });
    QStringList names;
    for (const CorvexObjectPtr& p : persons) {
        const QString name = as<CorvexPersonObject>(p)->personName().toString();
        // The reserved name kIgnorePersonName marks persons that must not appear in the panel, so
        // it is filtered out together with empty names.
        if (!name.isEmpty() && name != QLatin1String(kIgnorePersonName))
            names.append(name);
    }
    info->setPersonName(joinNames(names));
    return result;
}

// Makes one entry for each file in which a person was found, in the order of the input. Files
// without persons get none: of three files where only the second shows someone, one entry results,
// so positions do not match the input.
quint32 FileService::getFilePersons(const CorvexObjectList& files, std::optional<FilePersonInfoList>* infos)
{
    if (!infos)
        return kCatalogFailure;
    // No files leaves the output as it was, whereas files without any persons give a list that is
    // present but empty.
    if (files.empty())
        return kCatalogSuccess;
    FilePersonInfoList gathered;
    for (const CorvexObjectPtr& file : files) {
        auto entry = std::make_shared<FilePersonInfo>(file);
        OptionalCorvexObjectList faces;
        quint32 result = getFaceObjectsWithFile(file, &faces);
        CorvexObjectList persons;
        if (result == kCatalogSuccess && faces) {
            for (const CorvexObjectPtr& f : *faces) {
                CorvexObjectPtr person;
                result = CorvexFaceObjectExtension::getPersonObjectEx(*as<CorvexFaceObject>(f), &person);
                // Leaves only the loop over faces. The persons found so far are still stored below
                // before the failure ends the whole walk.
                if (result != kCatalogSuccess)
                    break;
                if (person)
                    persons.push_back(person);
            }
        }
        if (!persons.empty()) {
            entry->setPersons(persons);
            gathered.push_back(entry);
        }
        // Checked after the entry was added, so on failure the caller receives what was gathered
        // up to and including this file.
        if (result != kCatalogSuccess) {
            *infos = std::move(gathered);
            return result;
        }
    }
    *infos = std::move(gathered);
    return kCatalogSuccess;
}

// Works in two passes: first the faces of all files are put in one list, then each face is added
// under its person. A person seen in several files is thereby grouped across them and not per
// file.
quint32 FileService::getPersonFacesInfo(const CorvexObjectList& files, qint64* faceCount,
                                        std::optional<PersonFacesInfoList>* infos)
{
    if (!infos)
        return kCatalogFailure;
    if (files.empty())
        return kCatalogSuccess;
    CorvexObjectList faces;
    quint32 result = kCatalogSuccess;
    for (const CorvexObjectPtr& file : files) {
        OptionalCorvexObjectList own;
        result = getFaceObjectsWithFile(file, &own);
        // A file whose faces cannot be fetched adds nothing, and the walk goes on with the next
        // one.
        if (result == kCatalogSuccess && own)
            faces.insert(faces.end(), own->begin(), own->end());
    }
    // Without any faces neither the count nor the list is written, so callers should set their own
    // starting values.
    if (faces.empty())
        return result;
    PersonFacesInfoList entries;
    for (const CorvexObjectPtr& f : faces) {
        CorvexObjectPtr person;
        result = CorvexFaceObjectExtension::getPersonObjectEx(*as<CorvexFaceObject>(f), &person);
        if (person)
            PersonFacesInfo::addFaceObject(&entries, person, f);
    }
    // Counts all faces, also those without a person: with five faces, three of them assigned, the
    // count is 5 while the entries cover 3. The count is optional, the list is not.
    if (faceCount)
        *faceCount = qint64(faces.size());
    *infos = std::move(entries);
    return result;
}
