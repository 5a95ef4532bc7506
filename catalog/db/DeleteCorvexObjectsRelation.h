// What one deletion takes along, collected before anything is written and applied in one
// commit afterwards: the records to remove, the links to break, the primary faces and files
// to replace and the records to write. Every map is keyed by the object key of its owner or
// object, so an object collected twice is held once. The record holds no logic; it is
// filled and read by the one thread that runs the deletion.
#pragma once

#include "catalog/db/FileFaceRelation.h"
#include "catalog/db/MasterEventRelation.h"
#include "catalog/db/MasterFileRelation.h"
#include "catalog/db/PersonFaceRelation.h"

using CorvexObjectDictionary = QHash<QString, CorvexObjectPtr>;

class DeleteCorvexObjectsRelation {
public:
    DeleteCorvexObjectsRelation() = default;
    DeleteCorvexObjectsRelation(const DeleteCorvexObjectsRelation&) = delete;
    DeleteCorvexObjectsRelation& operator=(const DeleteCorvexObjectsRelation&) = delete;

    CorvexObjectDictionary& removeFileObjects() { return m_removeFileObjects; }
    CorvexObjectDictionary& removeFileObjectInfos() { return m_removeFileObjectInfos; }
    CorvexObjectDictionary& removeImageObjectInfos() { return m_removeImageObjectInfos; }
    CorvexObjectDictionary& removeMovieObjectInfos() { return m_removeMovieObjectInfos; }
    CorvexObjectDictionary& removePdfObjectInfos() { return m_removePdfObjectInfos; }
    CorvexObjectDictionary& removeTemplateObjectInfos() { return m_removeTemplateObjectInfos; }
    CorvexObjectDictionary& removeFaceObjects() { return m_removeFaceObjects; }
    CorvexObjectDictionary& removeFaceObjectInfos() { return m_removeFaceObjectInfos; }
    CorvexObjectDictionary& removePersonObjects() { return m_removePersonObjects; }
    CorvexObjectDictionary& removeEventMasterObjects() { return m_removeEventMasterObjects; }
    CorvexObjectDictionary& removeEventObjects() { return m_removeEventObjects; }
    FileFaceRelationDictionary& removeFileFaces() { return m_removeFileFaces; }
    PersonFaceRelationDictionary& removePersonFaces() { return m_removePersonFaces; }
    MasterFileRelationDictionary& removeEventMasterFiles() { return m_removeEventMasterFiles; }
    MasterEventRelationDictionary& removeEventMasterEvents() { return m_removeEventMasterEvents; }
    PersonFaceRelationDictionary& removePrimaryFaces() { return m_removePrimaryFaces; }
    PersonFaceRelationDictionary& registPrimaryFaces() { return m_registPrimaryFaces; }
    MasterFileRelationDictionary& removeEventMasterPrimaryFiles() { return m_removeEventMasterPrimaryFiles; }
    CorvexObjectDictionary& saveFileObjects() { return m_saveFileObjects; }
    CorvexObjectDictionary& saveFaceObjects() { return m_saveFaceObjects; }
    CorvexObjectDictionary& savePersonObjects() { return m_savePersonObjects; }

    // Enters `object` in an object map under its own key.
    static void setObject(CorvexObjectDictionary& map, const CorvexObjectPtr& object);

private:
    CorvexObjectDictionary m_removeFileObjects;
    CorvexObjectDictionary m_removeFileObjectInfos;
    CorvexObjectDictionary m_removeImageObjectInfos;
    CorvexObjectDictionary m_removeMovieObjectInfos;
    CorvexObjectDictionary m_removePdfObjectInfos;
    CorvexObjectDictionary m_removeTemplateObjectInfos;
    CorvexObjectDictionary m_removeFaceObjects;
    CorvexObjectDictionary m_removeFaceObjectInfos;
    CorvexObjectDictionary m_removePersonObjects;
    CorvexObjectDictionary m_removeEventMasterObjects;
    CorvexObjectDictionary m_removeEventObjects;
    FileFaceRelationDictionary m_removeFileFaces;
    PersonFaceRelationDictionary m_removePersonFaces;
    MasterFileRelationDictionary m_removeEventMasterFiles;
    MasterEventRelationDictionary m_removeEventMasterEvents;
    PersonFaceRelationDictionary m_removePrimaryFaces;
    PersonFaceRelationDictionary m_registPrimaryFaces;
    MasterFileRelationDictionary m_removeEventMasterPrimaryFiles;
    CorvexObjectDictionary m_saveFileObjects;
    CorvexObjectDictionary m_saveFaceObjects;
    CorvexObjectDictionary m_savePersonObjects;
};
