// The pointer and key handling over the page canvas: a click selects the front-most object
// under the pointer (a click on empty paper deselects), a drag moves the selected object, and
// the arrow keys move it by one point (ten with Shift). A drag is stored as one undo step
// when the button is released; a run of arrow-key moves becomes one step once the keys rest.
// Ctrl+Z and Ctrl+Shift+Z undo and redo.
// The selection is drawn as a frame over the page, the object under the pointer as a light one.
#pragma once

#include "editor/objects/ArcTextBoxDrag.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>

class EditDataManagerBase;
class EditPageManagerBase;
class PageObjectControllerBase;
class PageScrollView;
class QPainter;

class EditTrackerOverlay : public QObject {
public:
    // The pause after the last arrow key that ends a key move.
    static constexpr int kKeyMoveRestMs = 400;

    EditTrackerOverlay(PageScrollView* canvas, QObject* parent = nullptr);

    void setDataManager(EditDataManagerBase* dataManager) { m_dataManager = dataManager; }
    // The selected object of the page shown; null when none.
    PageObjectControllerBase* selectedObject() const;
    // The object under the resting pointer; null while dragging or over empty paper.
    PageObjectControllerBase* hoveredObject() const;
    void deselect();
    // Stores a key move still running (a page switch or the screen closing ends it).
    void finishOperation();
    // Draws the selection frame (the canvas calls it after the page).
    void paintOverlay(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditPageManagerBase* pageManager() const;
    PageObjectControllerBase* objectAt(const QPointF& pagePoint) const;
    QPointF toPage(const QPointF& viewportPoint) const;
    void moveSelected(const QPointF& delta);
    void commit();

    PageScrollView* m_canvas;
    EditDataManagerBase* m_dataManager = nullptr;
    // Selection by id: the page's objects are made anew whenever its records change.
    QString m_selectedID;
    QString m_hoverID;
    bool m_dragging = false;
    bool m_moved = false;
    QPointF m_dragStart;
    QRectF m_frameAtStart;
    QTimer m_keyMoveTimer;
    // A drag on a circular text box turns or reshapes its ring instead of moving a frame.
    ArcTextBoxDrag m_arcDrag;
};
