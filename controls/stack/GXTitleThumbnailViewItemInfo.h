// One titled group of a titled thumbnail stack: its title, the item objects it shows in
// display order, a free value saying what the group stands for (a day, a person) and the
// owner's extra title items. Every change of its objects is told to its delegate, the stack
// that holds the group, which keeps the group's grid and its own bookkeeping in step.
//
// A stack holds its groups as GXStackObject (shared, untyped); fromStackObject() gives the
// group back, and only for objects that really are groups. Main thread only.
#pragma once

#include "controls/collection/GXCollectionViewDelegate.h"
#include "controls/stack/GXStackObject.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class GXTitleThumbnailViewItemInfo;

// Compares two item objects as strcmp does; `context` is passed through unchanged.
using GXObjectCompareFunction = int (*)(const GXCollectionViewItemObject&, const GXCollectionViewItemObject&,
                                        void* context);

// What a group tells its delegate; each may be left as it is.
class IGXTitleThumbnailViewItemInfoDelegate {
public:
    virtual ~IGXTitleThumbnailViewItemInfoDelegate() = default;
    virtual void titleThumbnailViewItemInfoDidAddObjects(GXTitleThumbnailViewItemInfo*, const GXObjectList&) {}
    virtual void titleThumbnailViewItemInfoDidRemoveObjects(GXTitleThumbnailViewItemInfo*, const GXObjectList&) {}
    virtual void titleThumbnailViewItemInfoDidSortUsingFunction(GXTitleThumbnailViewItemInfo*, GXObjectCompareFunction,
                                                                void* /*context*/) {}
};

class GXTitleThumbnailViewItemInfo {
public:
    GXTitleThumbnailViewItemInfo();
    virtual ~GXTitleThumbnailViewItemInfo();
    GXTitleThumbnailViewItemInfo(const GXTitleThumbnailViewItemInfo&) = delete;
    GXTitleThumbnailViewItemInfo& operator=(const GXTitleThumbnailViewItemInfo&) = delete;

    // The group behind a stack object; null when the object is not a group.
    static std::shared_ptr<GXTitleThumbnailViewItemInfo> fromStackObject(const GXStackObject& object);
    // A group as a stack object (the pointer the registry knows, whatever the subclass).
    static GXStackObject stackObject(const std::shared_ptr<GXTitleThumbnailViewItemInfo>& group);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const GXObjectList& objects() const { return m_objects; }
    // Replaces the objects without telling the delegate.
    void setObjects(const GXObjectList& objects) { m_objects = objects; }
    QVariant object() const { return m_object; }
    void setObject(const QVariant& object) { m_object = object; }
    QVariantList complementItems() const { return m_complementItems; }
    void setComplementItems(const QVariantList& items) { m_complementItems = items; }
    IGXTitleThumbnailViewItemInfoDelegate* delegate() const { return m_delegate; }
    void setDelegate(IGXTitleThumbnailViewItemInfoDelegate* delegate) { m_delegate = delegate; }

    void addObjects(const GXObjectList& objects);
    void addObject(const GXCollectionViewItemObjectPtr& object);
    // Removes every occurrence of the objects; the delegate hears the list as given.
    void removeObjects(const GXObjectList& objects);
    void removeObject(const GXCollectionViewItemObjectPtr& object);
    void removeAllObjects();
    void objectsSortUsingFunction(GXObjectCompareFunction function, void* context);

private:
    QString m_title;
    GXObjectList m_objects;
    QVariant m_object;
    QVariantList m_complementItems;
    IGXTitleThumbnailViewItemInfoDelegate* m_delegate = nullptr;
};

using GXTitleThumbnailViewItemInfoPtr = std::shared_ptr<GXTitleThumbnailViewItemInfo>;
