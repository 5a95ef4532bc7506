// A person with its single (primary) face, kept in a dictionary under the person's object
// key while face sensing works out which new person takes which first face.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

class PersonFaceTable;
using PersonFaceTableDictionary = QHash<QString, std::shared_ptr<PersonFaceTable>>;

class PersonFaceTable {
public:
    CorvexObjectPtr person() const;
    void setPerson(const CorvexObjectPtr& person);
    CorvexObjectPtr face() const;
    void setFace(const CorvexObjectPtr& face);

    static QString dictionaryKey(const CorvexObject* person);
    // Makes `face` the person's face, replacing an earlier one.
    static void addFace(PersonFaceTableDictionary* dictionary, const CorvexObjectPtr& person,
                        const CorvexObjectPtr& face);

private:
    mutable std::mutex m_lock;
    CorvexObjectPtr m_person;
    CorvexObjectPtr m_face;
};
