// Keeping the catalog sound, or starting its analysis afresh: the removal of invalid records
// and of what an interrupted face sensing left, the compaction of the database file, and the
// deletion of everything the catalog learned from the files, after which the background
// registration works through the library again.
//
// What it needs of the other domains (file and face removal, detail information, the face
// dictionary and its folders, the registration's state) comes in as `Domains`, which the
// owner fills in; a call left empty must not be reached.
//
// Threads: any thread. The writes pass the context's write gate first (they wait for a
// running registration pass): call none while holding the context's table or detail lock.
// `removeLeftovers` is the exception: it runs on the catalog's load thread as the catalog
// opens, under the detail lock and before any pass can start, and passes no gate.
#pragma once

#include "catalog/db/CatalogService.h"

#include <functional>
#include <memory>

class MNLHelper;

class MaintenanceService : public CatalogService {
public:
    struct Domains {
        std::function<quint32(const CorvexObjectPtr& person, const CorvexObjectList& faces, CorvexObjectList* infos)>
            deleteFaceInfosWithPerson;
        std::function<quint32(const CorvexObjectList& masters, CorvexObjectList* unregFiles,
                              CorvexObjectList* unregEvents, UpdateCorvexObjects* updates)>
            unregisterRelationWithEventMasters;
        std::function<quint32(const CorvexObjectList& files, UpdateCorvexObjects* updates)> unregisterFileObjects;
        std::function<quint32(DeleteCorvexObjectsRelation& relation, bool clearMnl, UpdateCorvexObjects* updates)>
            commitDeleteCorvexObjectsRelation;
        std::function<quint32(const CorvexObjectPtr& file, OptionalCorvexObjectList* faces)> getFaceObjectsWithFile;
        // `body`'s writes as one transaction.
        std::function<quint32(const std::function<quint32()>& body)> writeTogether;
        std::function<std::shared_ptr<MNLHelper>()> mnlHelper;
        std::function<QString()> faceThumFolderPath;
        // Deletes a face thumbnail, but only a file of the face-thumbnail folder.
        std::function<bool(const QString& path)> deleteFaceThumbnailFile;
        std::function<QString()> imageDBFullPath;
        std::function<void(bool complete)> setBackgroundProcessComplete;
    };

    MaintenanceService(CatalogContext& context, Domains domains)
        : CatalogService(context)
        , m_domains(std::move(domains))
    {
    }

    // Faces without file or person, persons without faces, records without an id: removed
    // with their face information and dictionary features; a person with faces but no
    // primary face gets its first one. Announced as "update any objects".
    quint32 deleteInvalidData();
    // The above, then the compaction of the database file.
    quint32 databaseOptimization();
    // What a program that ended in the middle of face sensing may have left: faces without
    // a file or a person, unnamed persons without faces, thumbnails of no face, and their
    // features in the face dictionary.
    quint32 removeLeftovers();
    // Every face, person, event and detail information goes, the files stay (state 0) and
    // the registration starts over. Announced as "remove analyze infos".
    quint32 deleteAnalyzedInfo();
    quint32 getDeleteAnalyzedInfoRelation(std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                          UpdateCorvexObjects* updates);

private:
    quint32 deleteFaceInfosWithPerson(const CorvexObjectPtr& person, const CorvexObjectList& faces,
                                      CorvexObjectList* infos)
    {
        return m_domains.deleteFaceInfosWithPerson(person, faces, infos);
    }
    quint32 unregisterRelationWithEventMasters(const CorvexObjectList& masters, CorvexObjectList* unregFiles,
                                               CorvexObjectList* unregEvents, UpdateCorvexObjects* updates)
    {
        return m_domains.unregisterRelationWithEventMasters(masters, unregFiles, unregEvents, updates);
    }
    quint32 unregisterFileObjects(const CorvexObjectList& files, UpdateCorvexObjects* updates)
    {
        return m_domains.unregisterFileObjects(files, updates);
    }
    quint32 commitDeleteCorvexObjectsRelation(DeleteCorvexObjectsRelation& relation, bool clearMnl,
                                              UpdateCorvexObjects* updates)
    {
        return m_domains.commitDeleteCorvexObjectsRelation(relation, clearMnl, updates);
    }
    quint32 getFaceObjectsWithFile(const CorvexObjectPtr& file, OptionalCorvexObjectList* faces)
    {
        return m_domains.getFaceObjectsWithFile(file, faces);
    }
    quint32 writeTogether(const std::function<quint32()>& body) { return m_domains.writeTogether(body); }
    std::shared_ptr<MNLHelper> mnlHelper() const { return m_domains.mnlHelper(); }
    QString faceThumFolderPath() const { return m_domains.faceThumFolderPath(); }
    bool deleteFaceThumbnailFile(const QString& path) const { return m_domains.deleteFaceThumbnailFile(path); }
    QString imageDBFullPath() const { return m_domains.imageDBFullPath(); }
    void setBackgroundProcessComplete(bool complete) { m_domains.setBackgroundProcessComplete(complete); }
    static void setObjects(CorvexObjectDictionary* dictionary, int objectType, const CorvexObjectList& objects)
    {
        CatalogContext::setObjects(dictionary, objectType, objects);
    }

    Domains m_domains;
};
