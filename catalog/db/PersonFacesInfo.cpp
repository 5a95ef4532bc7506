#include "catalog/db/PersonFacesInfo.h"

#include "catalog/objects/CorvexPersonObject.h"

CorvexObjectPtr PersonFacesInfo::person() const
{
    std::lock_guard guard(m_lock);
    return m_person;
}

void PersonFacesInfo::setPerson(const CorvexObjectPtr& person)
{
    std::lock_guard guard(m_lock);
    m_person = person;
}

CorvexObjectList PersonFacesInfo::faces() const
{
    std::lock_guard guard(m_lock);
    return m_faces;
}

void PersonFacesInfo::setFaces(const CorvexObjectList& faces)
{
    std::lock_guard guard(m_lock);
    m_faces = faces;
}

void PersonFacesInfo::appendFace(const CorvexObjectPtr& face)
{
    std::lock_guard guard(m_lock);
    m_faces.push_back(face);
}

void PersonFacesInfo::addFaceObject(PersonFacesInfoList* list, const CorvexObjectPtr& person,
                                    const CorvexObjectPtr& face)
{
    if (!list || !person || !face)
        return;
    const QVariant id = person->primaryKey();
    for (const auto& info : *list) {
        const CorvexObjectPtr p = info ? info->person() : nullptr;
        if (p && corvexkey::equal(p->primaryKey(), id)) {
            info->appendFace(face);
            return;
        }
    }
    auto info = std::make_shared<PersonFacesInfo>();
    info->setPerson(person);
    info->appendFace(face);
    list->push_back(std::move(info));
}
