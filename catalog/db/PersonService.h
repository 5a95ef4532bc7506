// Persons and faces: the queries the rest of the system reads them by, the edits of a
// person's profile, the user's corrections of the person sorting (moving faces, naming a
// cluster, ignoring, hand-drawn faces, merging persons), the ties of faces to their pictures
// and persons with the removal of faces, and the faces' features in the face dictionary,
// built again from the stored faces when the dictionary can no longer use its own.
// Hidden persons (state -2) and hidden faces (feature id -2) never come out of a query; the
// persons a running sensing batch is making stay out of the person list until the batch has
// tied them to their faces.
//
// Writing operations come in two forms: the long one takes a change set that may be null
// (it then makes and announces its own), the short one makes a change set, calls the long one
// and announces it. The steps (face relations, features, face removal, joinPersons) neither
// pass the gate nor announce: their callers do both.
//
// What it needs of the other domains (detail information, the face-thumbnail removal, the
// face dictionary and its renewal, the face information the sensing stores, the marking of
// unreadable files, whether the catalog is open, the pause of the registration) comes in as
// `Domains`, which the owner fills in.
//
// Threads: any thread. The operations pass the context's write gate first (they wait for a
// running registration pass): call none while holding the context's table or detail lock.
// The steps run inside such an operation or on the registration thread, which holds the
// gate already. The sensing batch's person list is guarded for every thread.
#pragma once

#include "catalog/db/CatalogService.h"
#include "catalog/db/FileFaceRelation.h"
#include "catalog/db/PersonFaceRelation.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class CorvexFaceObject;
class FacePosition;
class MNLHelper;
class QImage;

// Ids handed out by the face operations (numbers), none told apart from an empty list.
using OptionalIdList = std::optional<QVariantList>;

class PersonService : public CatalogService {
public:
    // The name of the ignore person (stored as it stands, never translated).
    static constexpr const char* kIgnorePersonName = CatalogContext::kIgnorePersonName;
    // The face dictionary counts as full above this many persons.
    static constexpr int kMaxDictionaryPersons = 29999;

    struct Domains {
        // Deletes a face thumbnail, but only a file of the face-thumbnail folder.
        std::function<bool(const QString& path)> deleteFaceThumbnailFile;
        std::function<std::shared_ptr<MNLHelper>()> mnlHelper;
        // Ends the face dictionary and opens an empty one in its place; none when it cannot
        // be opened.
        std::function<std::shared_ptr<MNLHelper>()> renewMnlHelper;
        // Stores a face's information and thumbnail (as the sensing does).
        std::function<quint32(const QImage* image, int orientation, const CorvexObjectPtr& face,
                              const FacePosition* position, const QByteArray& feature, bool isManual, bool fresh,
                              CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                              UpdateCorvexObjects* updates)>
            storeFaceDetailInfo;
        std::function<void(const CorvexObjectList& files)> markUnreadableFiles;
        std::function<bool()> isCatalogOpen;
        // One pause level of the registration: entered (a running pass stopped and waited
        // for), left.
        std::function<void()> stopBackgroundRegistering;
        std::function<void()> startBackgroundRegistering;
    };

    PersonService(CatalogContext& context, Domains domains)
        : CatalogService(context)
        , m_domains(std::move(domains))
    {
    }

    // ---- Helpers ------------------------------------------------------------------------------
    static QString dictionaryKey(const QVariant& id);
    static void setFaceLibraryIds(CorvexFaceObject& face, qint32 faceLibraryId, qint64 personLibraryId,
                                  UpdateCorvexObjects* updates);
    // Orders two faces by id: -1, 0 or 1 (0 when either has none).
    static int sortFaceIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);
    // Drops dictionary persons whole and single features; a feature of a person that goes
    // whole is not named again, which the dictionary would refuse as unknown.
    static void dropFromDictionary(QList<int64_t> persons, QList<std::pair<int64_t, int32_t>> features);

    // ---- The sensing batch's new persons, hidden from the person queries while it runs ----------
    void setNoFacePersons(const CorvexObjectList& persons);
    void addNoFacePerson(const CorvexObjectPtr& person);
    bool isNoFacePerson(const CorvexObject* person) const;

    // ---- Person and face queries ----------------------------------------------------------------
    quint32 getFaceObjectsWithFile(const CorvexObjectPtr& file, OptionalCorvexObjectList* faces);
    quint32 getPersonObject(const CorvexObjectPtr& face, CorvexObjectPtr* person);
    // Persons that are not hidden, without the ones a running sensing batch is making.
    quint32 getPersonObjects(OptionalCorvexObjectList* persons);
    quint32 getPersonObjectsWithName(const QString& name, OptionalCorvexObjectList* persons);
    quint32 getPersonObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* persons);
    quint32 getFaceObjectsWithPerson(const CorvexObjectPtr& person, OptionalCorvexObjectList* faces);
    quint32 getFaceObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* faces);
    CorvexObjectPtr getPrimaryFaceObject(const CorvexObjectPtr& person);
    CorvexObjectPtr getFaceFileObject(const CorvexObjectPtr& face);
    QString getFaceThumbnailFilePath(const CorvexObjectPtr& face);
    // The same for many faces in one read of their detail rows, in the faces' order.
    QStringList getFaceThumbnailFilePaths(const CorvexObjectList& faces);
    static bool isIgnorePerson(const CorvexObjectPtr& person);
    quint32 getIgnorePersons(OptionalCorvexObjectList* persons);
    quint32 getIgnoreFaces(OptionalCorvexObjectList* faces);

    // ---- Person profile edits (a null name is none) ---------------------------------------------
    quint32 setPersonName(const CorvexObjectPtr& person, const QString& name, UpdateCorvexObjects* updates);
    quint32 setPersonName(const CorvexObjectPtr& person, const QString& name);
    quint32 unregisterPersons(const CorvexObjectList& persons);
    quint32 setPersonProperties(const CorvexObjectPtr& person, const QString& name, qint32 relationShip,
                                const QDateTime& birthday, UpdateCorvexObjects* updates);
    quint32 setPersonProperties(const CorvexObjectPtr& person, qint32 relationShip, const QDateTime& birthday);
    quint32 setPersonNameAndProperties(const CorvexObjectPtr& person, const QString& name, qint32 relationShip,
                                       const QDateTime& birthday);
    quint32 registerPrimaryFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                      UpdateCorvexObjects* updates);
    quint32 registerPrimaryFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& face);

    // ---- Face features in the face dictionary (steps) -------------------------------------------
    quint32 registerFeature(const CorvexObjectPtr& face, const QByteArray& feature, UpdateCorvexObjects* updates);
    quint32 registerFeature(const CorvexObjectPtr& person, const CorvexObjectPtr& face, const QByteArray& feature,
                            UpdateCorvexObjects* updates);
    quint32 registerFeatureToAnyPersonId(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                         const QByteArray& feature, UpdateCorvexObjects* updates);
    quint32 removeFeature(const CorvexObjectPtr& face, UpdateCorvexObjects* updates);
    quint32 removeFeature(const CorvexObjectDictionary* removePersons, const PersonFaceRelationDictionary* relations,
                          CorvexObjectDictionary* updateFaces, CorvexObjectDictionary* updatePersons,
                          UpdateCorvexObjects* updates);
    quint32 deleteNoNamedPersonId(bool* room, CorvexObjectList* deletedPersons, CorvexObjectList* deletedFaces,
                                  UpdateCorvexObjects* updates);

    // ---- Face relations and face removal (steps) ------------------------------------------------
    quint32 registFaceRelation(const FileFaceRelationDictionary* fileFaces,
                               const PersonFaceRelationDictionary* personFaces, UpdateCorvexObjects* updates);
    quint32 unregistFaceRelation(const FileFaceRelationDictionary* fileFaces,
                                 const PersonFaceRelationDictionary* personFaces, UpdateCorvexObjects* updates);
    quint32 registFaceRelationSync(const FileFaceRelationDictionary* fileFaces,
                                   const PersonFaceRelationDictionary* personFaces, UpdateCorvexObjects* updates);
    // The first failing write's code (0 when everything went).
    quint32 removeFaces(const CorvexObjectList& faces, UpdateCorvexObjects* updates);
    void unregisterFaceRelations(const CorvexObjectList& files, UpdateCorvexObjects* updates);

    // ---- Moving faces, naming clusters, ignoring -------------------------------------------------
    quint32 registerFaceObjects(const CorvexObjectPtr& person, const CorvexObjectList& faces, OptionalIdList* personIds,
                                UpdateCorvexObjects* updates);
    quint32 registerFaceObjects(const CorvexObjectPtr& person, const CorvexObjectList& faces, OptionalIdList* personIds);
    quint32 registerFaceObjectsWithName(const QString& name, const CorvexObjectList& faces, quint32 primaryFaceIndex,
                                        CorvexObjectPtr* person, OptionalIdList* personIds,
                                        UpdateCorvexObjects* updates);
    quint32 registerFaceObjectsWithName(const QString& name, const CorvexObjectList& faces, quint32 primaryFaceIndex,
                                        CorvexObjectPtr* person, OptionalIdList* personIds);
    quint32 registerIgnoreFaces(const CorvexObjectList& faces, OptionalIdList* removePersonIds);
    quint32 registerIgnorePersons(const CorvexObjectList& persons);

    // ---- Hand-drawn faces, merging persons -------------------------------------------------------
    // 4 when the picture cannot be opened.
    quint32 registerManualFaceObject(const CorvexObjectPtr& file, const FacePosition* position, CorvexObjectPtr* face,
                                     UpdateCorvexObjects* updates);
    quint32 registerManualFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& imageFile,
                                     const FacePosition* position, CorvexObjectPtr* face);
    quint32 registerManualFaceObjectWithName(const QString& name, const CorvexObjectPtr& imageFile,
                                             const FacePosition* position, CorvexObjectPtr* person,
                                             CorvexObjectPtr* face, UpdateCorvexObjects* updates);
    quint32 registerManualFaceObjectWithName(const QString& name, const CorvexObjectPtr& imageFile,
                                             const FacePosition* position, CorvexObjectPtr* person,
                                             CorvexObjectPtr* face);
    quint32 integratePersons(const CorvexObjectPtr& person, const CorvexObjectList& persons,
                             UpdateCorvexObjects* updates);
    quint32 integratePersons(const CorvexObjectPtr& person, const CorvexObjectList& persons);
    // The writes of integratePersons, without its pause of the registration (the sensing
    // that joins persons runs on the registration thread).
    quint32 joinPersons(const CorvexObjectPtr& target, const CorvexObjectList& persons, UpdateCorvexObjects* updates);

    // ---- Face features after a change of the face model ------------------------------------------
    // When the face dictionary asks for it (another face model, or a damaged store set
    // aside), builds the features again from the stored faces; 0 when nothing was needed.
    // Pauses the registration throughout.
    quint32 rebuildFaceFeaturesIfNeeded();

private:
    bool deleteFaceThumbnailFile(const QString& path) const { return m_domains.deleteFaceThumbnailFile(path); }
    std::shared_ptr<MNLHelper> mnlHelper() const { return m_domains.mnlHelper(); }
    std::shared_ptr<MNLHelper> renewMnlHelper() { return m_domains.renewMnlHelper(); }
    void stopBackgroundRegistering() { m_domains.stopBackgroundRegistering(); }
    void startBackgroundRegistering() { m_domains.startBackgroundRegistering(); }
    quint32 storeFaceDetailInfo(const QImage* image, int orientation, const CorvexObjectPtr& face,
                                const FacePosition* position, const QByteArray& feature, bool isManual, bool fresh,
                                CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                                UpdateCorvexObjects* updates)
    {
        return m_domains.storeFaceDetailInfo(image, orientation, face, position, feature, isManual, fresh,
                                             updateFaces, updateFaceDetails, updates);
    }
    void markUnreadableFiles(const CorvexObjectList& files) { m_domains.markUnreadableFiles(files); }
    bool isCatalogOpen() const { return m_domains.isCatalogOpen(); }
    static void setObjects(CorvexObjectDictionary* dictionary, int objectType, const CorvexObjectList& objects)
    {
        CatalogContext::setObjects(dictionary, objectType, objects);
    }
    static CorvexObjectPtr createFaceObject(UpdateCorvexObjects* updates)
    {
        return CatalogContext::createFaceObject(updates);
    }
    static CorvexObjectPtr createPersonObject(UpdateCorvexObjects* updates)
    {
        return CatalogContext::createPersonObject(updates);
    }

    Domains m_domains;
    mutable std::mutex m_noFacePersonsLock;
    CorvexObjectList m_noFacePersons;
};
