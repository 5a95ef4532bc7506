// Removing records across the domains: file records with what they take along (their detail
// information, their faces with the faces' information, thumbnails and features, the persons
// left without faces or without their primary face, their event-master memberships and
// primary-file links), the faces of a person, and an event master's ties. Everything is
// collected into a DeleteCorvexObjectsRelation first, then committed in one pass, so that
// each link is only detached when its other side survives. A face thumbnail is deleted only
// when it is a file of our own face-thumbnail folder.
//
// What it needs of the other domains (the face-thumbnail folder, the face dictionary's
// features and its emptying, the path table's entries) comes in as `Domains`, which the owner
// fills in; a call left empty must not be reached.
//
// Threads: any thread. `unregisterFileObjects` passes the context's write gate itself (it
// waits for a running registration pass): call it while holding neither the context's table
// nor its detail lock. The steps (collecting, committing, the face and event-master removals)
// run inside an operation that has passed the gate, or on the registration thread.
#pragma once

#include "catalog/db/CatalogService.h"
#include "catalog/db/FileFaceRelation.h"
#include "catalog/db/MasterEventRelation.h"
#include "catalog/db/MasterFileRelation.h"
#include "catalog/db/PersonFaceRelation.h"

#include <functional>
#include <memory>

class RecordRemovalService : public CatalogService {
public:
    struct Domains {
        std::function<QString()> faceThumFolderPath;
        // Ends the face dictionary and opens an empty one in its place.
        std::function<void()> clearFaceDictionary;
        // Takes the features of the faces that go out of the face dictionary.
        std::function<quint32(const CorvexObjectDictionary* removePersons,
                              const PersonFaceRelationDictionary* relations, CorvexObjectDictionary* updateFaces,
                              CorvexObjectDictionary* updatePersons, UpdateCorvexObjects* updates)>
            removeFeature;
        // Puts a record in the path table under `key`, or takes the key out.
        std::function<void(const QString& key, const CorvexObjectPtr& file)> setHashEntry;
        std::function<void(const QString& key)> removeHashEntry;
    };

    RecordRemovalService(CatalogContext& context, Domains domains);

    quint32 unregisterFileObjects(const CorvexObjectList& files, UpdateCorvexObjects* updates);
    quint32 getDeleteFileObjectsRelation(const CorvexObjectList& files,
                                         std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                         UpdateCorvexObjects* updates);
    quint32 setRemoveDataFileObject(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates);
    quint32 setRemoveDataFacePerson(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates);
    quint32 setRemoveDataEvent(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates);
    quint32 commitDeleteCorvexObjectsRelation(DeleteCorvexObjectsRelation& relation, bool clearMnl,
                                              UpdateCorvexObjects* updates);
    quint32 unregistRelations(const FileFaceRelationDictionary* fileFaces,
                              const PersonFaceRelationDictionary* personFaces,
                              const MasterFileRelationDictionary* masterFiles,
                              const MasterEventRelationDictionary* masterEvents, UpdateCorvexObjects* updates);
    // Deletes a face thumbnail, but only a file of our own face-thumbnail folder.
    bool deleteFaceThumbnailFile(const QString& path) const;
    quint32 deleteFaceInfoWithPerson(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                     CorvexObjectList* infos);
    quint32 deleteFaceInfosWithPerson(const CorvexObjectPtr& person, const CorvexObjectList& faces,
                                      CorvexObjectList* infos);
    quint32 saveUnregisterFacesWithPerson(const CorvexObjectPtr& person, CorvexObjectList* faces,
                                          CorvexObjectList* infos, UpdateCorvexObjects* updates);
    quint32 unregisterRelationWithEventMaster(const CorvexObjectPtr& master, CorvexObjectList* unregFiles,
                                              CorvexObjectList* unregEvents, UpdateCorvexObjects* updates);
    quint32 unregisterRelationWithEventMasters(const CorvexObjectList& masters, CorvexObjectList* unregFiles,
                                               CorvexObjectList* unregEvents, UpdateCorvexObjects* updates);

private:
    QString faceThumFolderPath() const { return m_domains.faceThumFolderPath(); }
    quint32 removeFeature(const CorvexObjectDictionary* removePersons, const PersonFaceRelationDictionary* relations,
                          CorvexObjectDictionary* updateFaces, CorvexObjectDictionary* updatePersons,
                          UpdateCorvexObjects* updates)
    {
        return m_domains.removeFeature(removePersons, relations, updateFaces, updatePersons, updates);
    }
    void setHashEntry(const QString& key, const CorvexObjectPtr& file) { m_domains.setHashEntry(key, file); }
    void removeHashEntry(const QString& key) { m_domains.removeHashEntry(key); }

    Domains m_domains;
};
