// A person of the catalog.
// Row of catalog table 2; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class PersonTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 2;
    // Each value is a position in m_storage and in the table's write counts, so the numbers must
    // match the column order of the table's spec.
    enum Column {
        kPersonId = 0,
        kPersonName = 1,
        kRelationshipType = 2,
        kBirthday = 3,
        kPrimaryFaceId = 4,
        kPersonState = 5,
        kLibraryIds = 6,
    };

    PersonTableEntity();
    static std::shared_ptr<PersonTableEntity> entityWithPrimaryKey(const QVariant& key);

    // Each accessor call takes the row's lock on its own, so two getters in a row may straddle a
    // write; values() reads all columns in one hold.
    CORVEX_ENTITY_COLUMN(personId, setPersonId, kPersonId)
    CORVEX_ENTITY_COLUMN(personName, setPersonName, kPersonName)
    CORVEX_ENTITY_COLUMN(relationshipType, setRelationshipType, kRelationshipType)
    CORVEX_ENTITY_COLUMN(birthday, setBirthday, kBirthday)
    CORVEX_ENTITY_COLUMN(primaryFaceId, setPrimaryFaceId, kPrimaryFaceId)
    CORVEX_ENTITY_COLUMN(personState, setPersonState, kPersonState)
    CORVEX_ENTITY_COLUMN(libraryIds, setLibraryIds, kLibraryIds)

private:
    // One slot per column, 0 to 6.
    std::array<QVariant, 7> m_storage;
};

} // namespace corvex
