/*
 * Keeps a group's objects in order and tells the delegate after they are added, removed or sorted.
 * The constructor and destructor enter and erase the group's address in one registry shared by the
 * whole process, and fromStackObject() looks there before it casts an untyped pointer. The methods
 * for a single object and for removing all go through addObjects() and removeObjects(), so list
 * and notice stay together.
 */
#include "controls/stack/GXTitleThumbnailViewItemInfo.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {

// The addresses of the live groups, so that an untyped stack object can be told apart.
struct Registry {
    std::mutex lock;
    std::unordered_set<const void*> groups;
};

Registry& registry()
{
    // Built on first use, inside the first group's constructor, so it also outlives groups with
    // static storage.
    static Registry r;
    return r;
}

} // namespace

GXTitleThumbnailViewItemInfo::GXTitleThumbnailViewItemInfo()
{
    std::lock_guard guard(registry().lock);
    // This is the address of the base part, the same one stackObject() yields. A subclass pointer
    // cast straight to void could differ and would not be found.
    registry().groups.insert(static_cast<const void*>(this));
}

GXTitleThumbnailViewItemInfo::~GXTitleThumbnailViewItemInfo()
{
    std::lock_guard guard(registry().lock);
    // Without this, a later object at the same address would be taken for a group.
    registry().groups.erase(static_cast<const void*>(this));
}

std::shared_ptr<GXTitleThumbnailViewItemInfo> GXTitleThumbnailViewItemInfo::fromStackObject(const GXStackObject& object)
{
    if (!object)
        return nullptr;
    {
        // The lock covers just the lookup; the caller's shared pointer keeps the object alive
        // through the cast.
        std::lock_guard guard(registry().lock);
        if (!registry().groups.count(object.get()))
            return nullptr;
    }
    return std::static_pointer_cast<GXTitleThumbnailViewItemInfo>(object);
}

GXStackObject GXTitleThumbnailViewItemInfo::stackObject(const std::shared_ptr<GXTitleThumbnailViewItemInfo>& group)
{
    return std::static_pointer_cast<void>(group);
}

void GXTitleThumbnailViewItemInfo::addObjects(const GXObjectList& objects)
{
    if (objects.empty())
        return;
    // Duplicates are kept. The list passed in must not be this group's own, since a vector cannot
    // insert a range of itself.
    m_objects.insert(m_objects.end(), objects.begin(), objects.end());
    if (m_delegate)
        m_delegate->titleThumbnailViewItemInfoDidAddObjects(this, objects);
}

void GXTitleThumbnailViewItemInfo::addObject(const GXCollectionViewItemObjectPtr& object)
{
    if (object)
        addObjects(GXObjectList {object});
}

void GXTitleThumbnailViewItemInfo::removeObjects(const GXObjectList& objects)
{
    if (objects.empty())
        return;
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [&](const GXCollectionViewItemObjectPtr& o) {
                                       // Taking A out of A, B, A, C leaves B, C. The delegate is
                                       // told even if nothing matched.
                                       return std::find(objects.begin(), objects.end(), o) != objects.end();
                                   }),
                    m_objects.end());
    if (m_delegate)
        m_delegate->titleThumbnailViewItemInfoDidRemoveObjects(this, objects);
}

void GXTitleThumbnailViewItemInfo::removeObject(const GXCollectionViewItemObjectPtr& object)
{
    if (object)
        removeObjects(GXObjectList {object});
}

void GXTitleThumbnailViewItemInfo::removeAllObjects()
{
    // A copy is needed: removeObjects() reads its argument while erasing from m_objects, and then
    // hands it to the delegate.
    const GXObjectList all = m_objects;
    removeObjects(all);
}

void GXTitleThumbnailViewItemInfo::objectsSortUsingFunction(GXObjectCompareFunction function, void* context)
{
    if (!function)
        return;
    // Objects that compare as 0 keep their order. Entries are dereferenced, so the list must hold
    // no null pointers.
    std::stable_sort(m_objects.begin(), m_objects.end(),
                     [&](const GXCollectionViewItemObjectPtr& a, const GXCollectionViewItemObjectPtr& b) {
                         return function(*a, *b, context) < 0;
                     });
    // The delegate gets the function and context too, so it can apply the same order on its side.
    if (m_delegate)
        m_delegate->titleThumbnailViewItemInfoDidSortUsingFunction(this, function, context);
}
