// A stack of entries of differing extents, one item controller per model object, copied
// from a prototype. Item widgets are made when first needed and only those on screen are in
// the content. The start of every entry is kept in a table, so the visible range is two
// binary searches.
#pragma once

#include "controls/stack/GXStackViewBase.h"
#include "controls/stack/GXStackViewItem.h"

#include "controls/stack/GXStackObject.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class GXStackView;

// Callbacks of a stack view; each may be left as it is.
class IGXStackViewDelegate {
public:
    virtual ~IGXStackViewDelegate() = default;
    virtual void stackViewDidAddObject(GXStackView*, const GXStackObject&, qint32) {}
    virtual void stackViewDidRemoveObject(GXStackView*, const GXStackObject&) {}
    virtual void stackViewDidVirtualizingSubviews(GXStackView*, const GXIndexSet&) {}
};

class GXStackView : public GXStackViewBase {
    Q_OBJECT
public:
    explicit GXStackView(QWidget* parent = nullptr);
    ~GXStackView() override;

    IGXStackViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(IGXStackViewDelegate* delegate) { m_delegate = delegate; }
    GXStackViewItem* itemPrototype() const { return m_itemPrototype.get(); }
    void setItemPrototype(std::unique_ptr<GXStackViewItem> prototype) { m_itemPrototype = std::move(prototype); }
    double padding() const { return m_padding; }
    void setPadding(double padding) { m_padding = padding; }
    double margin() const { return m_margin; }
    void setMargin(double margin) { m_margin = margin; }
    const GXIndexSet& loadedIndexes() const { return m_loadedIndexes; }
    const std::vector<double>& subviewOriginTops() const { return m_subviewOriginTops; }

    // Objects are compared by identity, never by equality.
    void addObject(const GXStackObject& object);
    void addObjects(const GXStackObjectList& objects);
    void insertObject(const GXStackObject& object, qint32 index);
    // Every other form of adding ends here.
    virtual void insertObjects(const GXStackObjectList& objects, qint32 index);
    void removeObject(const GXStackObject& object);
    // Every other form of removing ends here.
    virtual void removeObjects(const GXStackObjectList& objects);
    GXStackObject removeObjectAtIndex(qint32 index);
    GXStackObjectList removeObjectsAtIndexes(const GXIndexSet& indexes);
    GXStackObjectList removeObjectsInRange(const GXRange& range);
    virtual GXStackObjectList removeAllObjects();
    virtual void sortUsingFunction(const std::function<int(const GXStackObject&, const GXStackObject&)>& compare);
    const GXStackObjectList& objects() const { return m_objects; }
    GXStackObject objectAtIndex(qint32 index) const;
    qint32 indexOfObject(const GXStackObject& object) const;
    // The indexes of those of `objects` the stack holds.
    GXIndexSet indexesOfObjects(const GXStackObjectList& objects) const;
    qint32 count() const { return qint32(m_objects.size()); }
    GXStackViewItem* itemAtIndex(qint32 index) const;
    GXStackViewItem* itemOfObject(const GXStackObject& object) const;
    qint32 indexOfItem(const GXStackViewItem* item) const;

    // The stack-view base.
    GXIndexSet visibleViewIndexes(const QRectF& rect) override;
    GXStackViewElement* viewAtIndex(qint32 index) override;
    qint32 indexOfView(const GXStackViewElement* view) override;
    double viewOriginAtIndex(qint32 index) override;
    double heightOfFrame() override;
    void updateFrameSize() override;
    void virtualizingSubviews() override;
    void recalcSubviewOrigins();
    void stackViewWillRemoveSubview(GXStackViewElement* view) override;
    void stackViewDidAddSubview(GXStackViewElement* view) override;
    void stackViewDidVirtualizingSubview(GXStackViewElement* view) override;

    std::optional<bool> selectionViewLayerWillMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    void selectionViewLayerInMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event) override;
    std::optional<QObject*> selectionViewLayerGetResponderAtLocation(GXSelectionViewLayer* layer,
                                                                     const QPointF& location) override;
    void rightMouseDown(const GXMouseEvent& event) override;
    // The menu of the item under the event, when it has one.
    QMenu* menuForEvent(const GXMouseEvent& event);

    // Scroll commands.
    virtual void scrollPageUp();
    virtual void scrollPageDown();
    virtual void scrollToBeginningOfDocument();
    virtual void scrollToEndOfDocument();
    virtual void moveToBeginningOfDocumentAndModifySelection() { scrollToBeginningOfDocument(); }
    virtual void moveToEndOfDocumentAndModifySelection() { scrollToEndOfDocument(); }
    virtual void pageUpAndModifySelection() { scrollPageUp(); }
    virtual void pageDownAndModifySelection() { scrollPageDown(); }
    virtual void moveLeftAndModifySelection() {}
    virtual void moveRightAndModifySelection() {}
    virtual void moveUpAndModifySelection() {}
    virtual void moveDownAndModifySelection() {}
    // Keys left to the standard bindings.
    virtual void interpretKeyEvent(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The Ctrl+Shift and Ctrl bindings of a stack; false when the key is not one of them.
    bool performCommandShiftKey(int key);
    bool performCommandKey(int key);

private:
    double extentOf(QWidget* view) const;
    double estimateExtent();

    IGXStackViewDelegate* m_delegate = nullptr;
    GXStackObjectList m_objects;
    std::vector<std::unique_ptr<GXStackViewItem>> m_items;  // parallel to m_objects
    std::unique_ptr<GXStackViewItem> m_itemPrototype;
    GXIndexSet m_loadedIndexes;
    std::vector<double> m_subviewOriginTops;
    double m_padding = 0;
    double m_margin = 0;
};
