// The pointer and key handling over the page canvas: a click selects the front-most object
// under the pointer (a click on empty paper deselects), a drag moves the selected object, and
// the arrow keys move it by one point (ten with Shift). A drag is stored as one undo step
// when the button is released; a run of arrow-key moves becomes one step once the keys rest.
// Ctrl+Z and Ctrl+Shift+Z undo and redo.
// The selection is drawn as a frame over the page, the object under the pointer as a light one.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>

#include <functional>
#include <memory>

class EditContextMenuController;
class EditDataManagerBase;
class PageObjectOuterOperatorController;
class QKeyEvent;
class EditPageManagerBase;
class PageObjectControllerBase;
class PageScrollView;
class QMenu;
class QPainter;

class EditTrackerOverlay : public QObject {
public:
    // The pause after the last arrow key that ends a key move.
    static constexpr int kKeyMoveRestMs = 400;

    EditTrackerOverlay(PageScrollView* canvas, QObject* parent = nullptr);
    ~EditTrackerOverlay() override;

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

    // ---- Editing commands: keys, the context menu, the palette and drops ---------------------
    // Ctrl+X, Ctrl+C, Ctrl+V, Delete (or Backspace) and Ctrl+A while the theme allows free
    // editing; none while a key move runs.
    bool handleCommandKey(QKeyEvent* key);
    // The context menu for the point (in the viewport); null where none opens.
    QMenu* menuForPoint(const QPointF& viewportPoint);
    EditContextMenuController* contextMenuController();
    PageObjectOuterOperatorController* outerOperatorController();
    // The palette and the canvas follow a new selection or a moved object.
    void selectionChanged();
    // The File menu's Delete item while the page has the keyboard: empties the selected image
    // slots; offered for a slot the theme does not let the user move.
    bool validateFileMenuDelete() const;
    void fileMenuDelete();
    // Runs a command on the page shown, then renews the screen.
    void runPageCommand(const std::function<void(EditPageManagerBase*)>& command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Context menus and drops on the canvas.
    bool handleCommandEvent(QObject* watched, QEvent* event);
    // While the insert menu's mode is on, a drag (or a click) on the page adds an object.
    bool handleInsertEvent(QObject* watched, QEvent* event);
    void paintInsertPrediction(QPainter& painter) const;

private:
    EditPageManagerBase* pageManager() const;
    PageObjectControllerBase* objectAt(const QPointF& pagePoint) const;
    QPointF toPage(const QPointF& viewportPoint) const;
    void moveSelected(const QPointF& delta);
    void commit();

    PageScrollView* m_canvas;
    EditDataManagerBase* m_dataManager = nullptr;
    QString m_hoverID;
    bool m_dragging = false;
    bool m_moved = false;
    QPointF m_dragStart;
    QRectF m_frameAtStart;
    QTimer m_keyMoveTimer;
    QPointer<EditContextMenuController> m_contextMenu;
    QPointer<PageObjectOuterOperatorController> m_outerOperator;
    bool m_inserting = false;
    QPointF m_insertStart;
    QPointF m_insertEnd;
};
