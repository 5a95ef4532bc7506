// The common shape of the relation records: one owner and the catalog objects recorded
// against it, kept in a relation dictionary under the owner's object key while an operation
// works out a change. Properties are read and replaced atomically.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

class CorvexObjectRelation {
public:
    CorvexObjectRelation() = default;
    virtual ~CorvexObjectRelation() = default;
    CorvexObjectRelation(const CorvexObjectRelation&) = delete;
    CorvexObjectRelation& operator=(const CorvexObjectRelation&) = delete;

    CorvexObjectPtr owner() const;
    void setOwner(const CorvexObjectPtr& owner);
    CorvexObjectList members() const;
    void setMembers(const CorvexObjectList& members);
    void appendMembers(const CorvexObjectList& members);

    // The owner's object key ("%08x" of its id); null for none.
    static QString dictionaryKey(const CorvexObject* owner);

    // Adds members under the owner's entry of `dictionary`, making the entry when missing;
    // nothing for a missing dictionary or owner. Duplicates are kept.
    template <class Relation>
    static void addMembers(QHash<QString, std::shared_ptr<Relation>>* dictionary, const CorvexObjectPtr& owner,
                           const CorvexObjectList& members)
    {
        if (!dictionary || !owner)
            return;
        const QString key = dictionaryKey(owner.get());
        if (key.isNull())
            return;
        auto& entry = (*dictionary)[key];
        if (!entry) {
            entry = std::make_shared<Relation>();
            entry->setOwner(owner);
        }
        entry->appendMembers(members);
    }

private:
    mutable std::mutex m_lock;
    CorvexObjectPtr m_owner;
    CorvexObjectList m_members;
};
