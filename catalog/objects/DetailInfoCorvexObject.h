// The base of the detail information objects: file information, image, movie, PDF and
// template information, face information. A detail object shares its key with the main
// object it belongs to, and knows that object through a weak back reference set once by
// the factory; the main object keeps its detail objects alive through its holders.
#pragma once

#include "catalog/objects/CorvexObject.h"

class AdvancedCorvexObject;
class CorvexUtilFactory;

class DetailInfoCorvexObject : public CorvexObject {
public:
    using CorvexObject::CorvexObject;

    std::shared_ptr<AdvancedCorvexObject> parentCorvexObject() const;
    // The detail kind (6-10, 12); the base answers 0.
    virtual int detailInfoType() const;
    // Puts this object into its parent's matching holder, or empties that holder; the base
    // does nothing.
    virtual void loadDetailInfoOnParentCorvexObject();
    virtual void releaseDetailInfoOnParentCorvexObject();

protected:
    template <class T>
    std::shared_ptr<T> selfAs()
    {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }

private:
    friend class CorvexUtilFactory;
    void setParentCorvexObject(const std::shared_ptr<AdvancedCorvexObject>& parent);

    mutable std::mutex m_parentLock;
    std::weak_ptr<AdvancedCorvexObject> m_parent;
};
