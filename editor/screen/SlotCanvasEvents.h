// What the page canvas does with image slots beyond selecting and moving objects: a click on
// the selected photo slot (or on the page's photo background) puts it into editing mode with
// its palette; in editing mode a drag
// moves the photo inside the slot (trimming), and releasing it over another slot exchanges
// the two photos, outside the canvas (over the material list, say) takes it out of the slot.
// Photos dragged from the material list, or files from the file manager, drop into slots.
//
// An event filter on the canvas, installed after the tracker so that it sees events first
// and passes on what it does not take. Main thread.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTimer>

class EditDataManagerBase;
class EditPageManagerBase;
class EditTrackerOverlay;
class PageScrollView;
class QKeyEvent;
class QMimeData;
class SlotOperatorController;
class SlotViewController;

class SlotCanvasEvents : public QObject {
public:
    SlotCanvasEvents(PageScrollView* canvas, EditTrackerOverlay* tracker, QObject* parent = nullptr);
    ~SlotCanvasEvents() override;

    void setDataManager(EditDataManagerBase* dataManager) { m_dataManager = dataManager; }
    SlotOperatorController* slotOperatorController() const { return m_palette; }
    // The slot in editing mode on the page shown, or null.
    SlotViewController* editingSlot() const;
    void beginEditing(SlotViewController* slot);
    void endEditing();
    // The image slot (or photo background) at a point of the canvas's viewport.
    SlotViewController* slotAt(const QPointF& viewportPoint) const;
    // The photo a drop carries: a material of the list, or the first acceptable file (copied
    // into the project). Empty when there is none.
    QString photoOfDrop(const QMimeData* data, QObject* source, bool copyFiles) const;
    // The drop of a photo onto the slot: stored as one undo step; false when refused.
    bool dropPhoto(SlotViewController* slot, const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditPageManagerBase* sheetManager() const;
    // The page of the sheet whose objects are edited.
    EditPageManagerBase* pageManager() const;
    QPointF toSheet(const QPointF& viewportPoint) const;
    QPointF toPage(const QPointF& viewportPoint) const;
    QRectF slotRectInViewport(const SlotViewController* slot) const;
    void redraw();
    bool keyPressed(QKeyEvent* key);
    // A photo moved in its frame by the keys is stored once they rest.
    void storeTrim();

    PageScrollView* m_canvas;
    EditTrackerOverlay* m_tracker;
    EditDataManagerBase* m_dataManager = nullptr;
    SlotOperatorController* m_palette;
    QString m_editingID;
    QString m_editingPage;
    bool m_editingBackground = false;
    // A press on the selected photo slot: a click there begins editing.
    QString m_pressedID;
    QPointF m_pressAt;
    bool m_trimming = false;
    bool m_trimMoved = false;
    QPointF m_lastPage;
    QTimer m_trimRest;
    bool m_keyTrimmed = false;
};
