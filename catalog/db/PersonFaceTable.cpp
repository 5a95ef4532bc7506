#include "catalog/db/PersonFaceTable.h"

#include "catalog/db/UpdateCorvexObjects.h"

CorvexObjectPtr PersonFaceTable::person() const
{
    std::lock_guard guard(m_lock);
    return m_person;
}

void PersonFaceTable::setPerson(const CorvexObjectPtr& person)
{
    std::lock_guard guard(m_lock);
    m_person = person;
}

CorvexObjectPtr PersonFaceTable::face() const
{
    std::lock_guard guard(m_lock);
    return m_face;
}

void PersonFaceTable::setFace(const CorvexObjectPtr& face)
{
    std::lock_guard guard(m_lock);
    m_face = face;
}

QString PersonFaceTable::dictionaryKey(const CorvexObject* person)
{
    return UpdateCorvexObjects::objectKey(person);
}

void PersonFaceTable::addFace(PersonFaceTableDictionary* dictionary, const CorvexObjectPtr& person,
                              const CorvexObjectPtr& face)
{
    if (!dictionary || !person || !face)
        return;
    const QString key = dictionaryKey(person.get());
    if (key.isNull())
        return;
    auto& entry = (*dictionary)[key];
    if (!entry) {
        entry = std::make_shared<PersonFaceTable>();
        entry->setPerson(person);
    }
    entry->setFace(face);
}
