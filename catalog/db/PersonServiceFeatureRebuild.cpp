// Face features built again from the catalog's stored faces, when the face dictionary says
// its features can no longer be used: another face model made them (each face's feature is
// extracted again from its picture at its stored position), or the store was damaged and set
// aside (the feature bytes kept with each face are registered again). Every face and person
// loses its old dictionary link first; then each person's faces are registered as moving
// faces to a person does (one dictionary person, up to its five features). Faces drawn by
// hand and the ignore person's faces get no feature, as always.
//
// The dictionary keeps asking until the rebuild has gone through to the end, so a rebuild
// cut short (the program ended, the dictionary failed) is made again at the next start.
#include "catalog/db/PersonService.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFaceObjectInfoExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/db/SensingPicture.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/image/FaceImageUtility.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QHash>

using facade::as;
using FaceExt = CorvexFaceObjectExtension;
using PersonExt = CorvexPersonObjectExtension;

quint32 PersonService::rebuildFaceFeaturesIfNeeded()
{
    // The helper first: the reason is known once its opening is over.
    if (!isCatalogOpen() || !mnlHelper())
        return kCatalogSuccess;
    const MNLHelper::FeatureRebuild reason = MNLHelper::featureRebuildNeeded();
    if (reason == MNLHelper::FeatureRebuild::None)
        return kCatalogSuccess;
    stopBackgroundRegistering();
    // A dictionary of its own from the start: nothing of the old one is kept.
    std::shared_ptr<MNLHelper> fresh = renewMnlHelper();
    if (!fresh) {
        startBackgroundRegistering();
        return kCatalogFaceDictionaryError;
    }

    auto updates = std::make_shared<UpdateCorvexObjects>();
    OptionalCorvexObjectList faces, persons;
    quint32 result = CorvexUtilWrapper::getObjects(&faces, kCorvexFaceObjectType);
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::getObjects(&persons, kCorvexPersonObjectType);
    const CorvexObjectList allFaces = faces ? *faces : CorvexObjectList();
    const CorvexObjectList allPersons = persons ? *persons : CorvexObjectList();
    if (result == kCatalogSuccess) {
        for (const CorvexObjectPtr& f : allFaces)
            setFaceLibraryIds(*as<CorvexFaceObject>(f), -1, -1, updates.get());
        for (const CorvexObjectPtr& p : allPersons)
            PersonExt::setLibraryIdsEx(*as<CorvexPersonObject>(p), QVariant(), updates.get());
    }

    // The features to register, face by face.
    QHash<const CorvexObject*, QByteArray> features;
    CorvexObjectList changedInfos;
    if (result == kCatalogSuccess && !allFaces.empty()) {
        loadDetailInfoObjects(&allFaces, kCorvexFaceObjectType);
        // Faces by picture, so that each picture is opened once.
        QHash<const CorvexObject*, CorvexObjectList> byFile;
        QHash<const CorvexObject*, CorvexObjectPtr> fileOf;
        for (const CorvexObjectPtr& f : allFaces) {
            const auto face = as<CorvexFaceObject>(f);
            const auto info = face->faceObjectInfo();
            const auto decoded = info ? FaceInfo::decodeFaceInfo(info->faceSensingData().toByteArray()) : nullptr;
            if (!decoded || decoded->isManual())
                continue;
            if (reason == MNLHelper::FeatureRebuild::DictionaryReplaced) {
                if (!decoded->feature().isEmpty())
                    features.insert(f.get(), decoded->feature());
                continue;
            }
            CorvexObjectPtr file;
            FaceExt::getFileObjectEx(*face, &file);
            if (file) {
                byFile[file.get()].push_back(f);
                fileOf.insert(file.get(), file);
            }
        }
        for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
            const QString path = getFilePathWithObject(it.key());
            // Opened as face sensing opens it: a large picture reduced, its faces scaled to it.
            const SensingPicture picture = path.isEmpty() ? SensingPicture() : SensingPicture::open(path);
            const QImage& image = picture.image;
            if (image.isNull())
                continue; // the face stays without a feature until it is sensed again
            for (const CorvexObjectPtr& f : it.value()) {
                const auto info = as<CorvexFaceObject>(f)->faceObjectInfo();
                auto decoded = FaceInfo::decodeFaceInfo(info->faceSensingData().toByteArray());
                const auto position = decoded->facePosition();
                QByteArray feature;
                if (MNLHelper::featureWithImage(&image, scaledFacePosition(*position, picture.scale).get(), &feature) != 0
                    || feature.isEmpty())
                    continue;
                decoded->setFeature(feature);
                CorvexFaceObjectInfoExtension::setFaceSensingDataEx(*info, FaceInfo::encodeFaceInfo(decoded.get()),
                                                                    updates.get());
                changedInfos.push_back(info);
                features.insert(f.get(), feature);
            }
            MNLHelper::releasePreparedPicture();
        }
        if (!changedInfos.empty())
            CorvexUtilWrapper::updateObjects(changedInfos, kCorvexFaceInfoObjectType, updates.get());
        releaseDetailInfoObjects(&allFaces, kCorvexFaceObjectType);
    }

    // Registered person by person, in each person's face order.
    for (const CorvexObjectPtr& p : allPersons) {
        if (result != kCatalogSuccess)
            break;
        if (isIgnorePerson(p))
            continue;
        OptionalCorvexObjectList own;
        PersonExt::getFaceObjectsEx(*as<CorvexPersonObject>(p), &own);
        if (!own)
            continue;
        for (const CorvexObjectPtr& f : *own) {
            const auto it = features.constFind(f.get());
            if (it == features.constEnd())
                continue;
            const bool owns = !as<CorvexPersonObject>(p)->libraryIds().toList().isEmpty();
            result = owns ? registerFeatureToAnyPersonId(p, f, *it, updates.get())
                          : registerFeature(p, f, *it, updates.get());
            if (result != kCatalogSuccess)
                break;
        }
    }
    if (!allFaces.empty())
        CorvexUtilWrapper::updateObjects(allFaces, kCorvexFaceObjectType, updates.get());
    if (!allPersons.empty())
        CorvexUtilWrapper::updateObjects(allPersons, kCorvexPersonObjectType, updates.get());
    if (result == kCatalogSuccess && !MNLHelper::recordFeaturesRebuilt())
        result = kCatalogFaceDictionaryError;
    announce(UpdateCorvexObjects::kUpdatePersonObjects, updates);
    startBackgroundRegistering();
    return result;
}
