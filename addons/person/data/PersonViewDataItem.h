// One person of the data manager's model: name, relationship and birthday (local time) as
// they were when the item was built, its primary face (an object of its own), its faces in
// the catalog's order and the catalog person.
#pragma once

#include "addons/person/data/PersonViewFaceData.h"

#include "catalog/objects/CorvexObjectTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class PersonViewDataItem {
public:
    explicit PersonViewDataItem(const CorvexObjectPtr& person);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QVariant relationship() const { return m_relationship; }
    void setRelationship(const QVariant& relationship) { m_relationship = relationship; }
    QDateTime birthday() const { return m_birthday; }
    void setBirthday(const QDateTime& birthday) { m_birthday = birthday; }
    PersonViewFaceDataPtr primaryFaceData() const { return m_primaryFaceData; }
    void setPrimaryFaceData(PersonViewFaceDataPtr face) { m_primaryFaceData = std::move(face); }
    QList<PersonViewFaceDataPtr>& faceList() { return m_faceList; }
    const QList<PersonViewFaceDataPtr>& faceList() const { return m_faceList; }
    CorvexObjectPtr personObject() const { return m_person; }
    // The catalog person's id; -1 without one.
    qint64 personId() const;

private:
    QString m_name;
    QVariant m_relationship;
    QDateTime m_birthday;
    PersonViewFaceDataPtr m_primaryFaceData;
    QList<PersonViewFaceDataPtr> m_faceList;
    CorvexObjectPtr m_person;
};

using PersonViewDataItemPtr = std::shared_ptr<PersonViewDataItem>;
