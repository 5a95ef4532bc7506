// A person and its faces, as the facade hands them to the person views.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"

#include <memory>
#include <mutex>
#include <vector>

class PersonFacesInfo;
using PersonFacesInfoList = std::vector<std::shared_ptr<PersonFacesInfo>>;

class PersonFacesInfo {
public:
    CorvexObjectPtr person() const;
    void setPerson(const CorvexObjectPtr& person);
    CorvexObjectList faces() const;
    void setFaces(const CorvexObjectList& faces);
    void appendFace(const CorvexObjectPtr& face);

    // Appends `face` to the entry of the person with the same person id, or a new entry for
    // the person at the end; nothing when an argument is missing.
    static void addFaceObject(PersonFacesInfoList* list, const CorvexObjectPtr& person, const CorvexObjectPtr& face);

private:
    mutable std::mutex m_lock;
    CorvexObjectPtr m_person;
    CorvexObjectList m_faces;
};
