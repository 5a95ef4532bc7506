// The pointer and key handling over the page canvas. A press finds what it is about: a
// handle of a selected object (its anchors win over every object above it), an object, or
// empty paper. Dragging a handle moves, resizes or turns the whole selection, shown as a live
// outline and stored as one undo step at the release; a press on an object selects it (Ctrl
// or Shift add it to the selection or take it out), and on empty paper a rubber band selects
// the editable objects it touches. The arrow keys move the selection by one point (ten with
// Shift), a run of them one step once the keys rest; Ctrl+Z and Ctrl+Shift+Z undo and redo.
// Handles, the live outline, the band and the light frame of the object under the pointer
// are drawn over the page, and the cursor follows the handle under the pointer.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>

#include <QList>

#include <functional>

class EditContextMenuController;
class EditDataManagerBase;
class PageObjectOuterOperatorController;
class QKeyEvent;
class QWidget;
class QMenu;
class EditPageManagerBase;
class PageObjectControllerBase;
class PageObjectViewBase;
class PageScrollView;
class QMouseEvent;
class QPainter;

class EditTrackerOverlay : public QObject {
public:
    // The pause after the last arrow key that ends a key move.
    static constexpr int kKeyMoveRestMs = 400;

    EditTrackerOverlay(PageScrollView* canvas, QObject* parent = nullptr);
    ~EditTrackerOverlay() override;

    // What the current press is about.
    enum EventHandleType { kHandleNone = 0, kHandleAnchor = 1, kHandleObject = 2, kHandleBand = 3 };

    void setDataManager(EditDataManagerBase* dataManager) { m_dataManager = dataManager; }
    // The primary selected object of the page shown; null when none.
    PageObjectControllerBase* selectedObject() const;
    // The object under the resting pointer (the one with the hover frame); null while a
    // gesture runs or over empty paper.
    PageObjectControllerBase* hoveredObject() const;
    void deselect();

    // 0 select and edit; 1 a drag draws a new object (any other mode ends the gesture running
    // and deselects everything).
    void setTrackerViewMode(int mode);
    int trackerViewMode() const { return m_mode; }
    int eventHandleType() const { return m_eventHandleType; }
    // Ends the gesture running: an anchor drag is stored, a band ends.
    void operationDidEnd();
    // The gesture's points, target and anchor cleared (the press type stays).
    void resetParameter();
    // The front-most object view whose outline holds the page point.
    PageObjectViewBase* hitTestToObject(const QPointF& pagePoint) const;
    // A handle of any selected object under the point first, else the front-most object hit
    // by its anchors or its body; `anchorType` gets the anchor (0 for a body hit).
    PageObjectViewBase* hitTestToAnchor(const QPointF& pagePoint, int* anchorType) const;
    // Cursor and hover frame for the pointer at a viewport point.
    void mouseOver(const QPointF& viewportPoint);
    // The cursor shown over the canvas.
    QCursor currentCursor() const;
    // Stores a key move still running (a page switch or the screen closing ends it).
    void finishOperation();
    // Draws the selection frame (the canvas calls it after the page).
    void paintOverlay(QPainter& painter) const;

    // ---- Editing commands: keys, the context menu, the palette and the insert tools -----------
    // Ctrl+X, Ctrl+C, Ctrl+V, Delete (or Backspace) and Ctrl+A while the theme allows free
    // editing, none while a key move runs; left and right change page while nothing takes them.
    bool handleCommandKey(QKeyEvent* key);
    // The context menu for the point (in the viewport); null where none opens.
    QMenu* menuForPoint(const QPointF& viewportPoint);
    EditContextMenuController* contextMenuController();
    PageObjectOuterOperatorController* outerOperatorController();
    // The palette follows a new selection or a moved object.
    void selectionChanged();
    // Runs a command on the page shown, then renews the screen.
    void runPageCommand(const std::function<void(EditPageManagerBase*)>& command);
    // The File menu's Delete item while the page has the keyboard: empties the selected image
    // slots; offered for a slot the theme does not let the user move.
    bool validateFileMenuDelete() const;
    void fileMenuDelete();
    // The rectangle drawn in mode 1 becomes an object of the insert menu's kind.
    void addObjectFromInsertMode(const QPointF& start, const QPointF& end);

    // ---- The page by keyboard (EditTrackerOverlayKeys.cpp) -----------------------------------
    // Tab and Shift+Tab on the page: the page itself, then each object in reading order (one
    // the user may edit selected, any other framed), each followed by the controls of the
    // palettes it shows; past the last object, or back before the page, the keys leave the
    // canvas. False when the keys are not on the page.
    bool tabOnPage(bool forward);
    // The object the keys are on: the primary selected one, else the framed one; null on the
    // page itself.
    PageObjectControllerBase* keyObject() const;
    // The keys (and the selection, or the frame) go to the object; null for the page itself.
    void moveKeysTo(PageObjectControllerBase* object);
    // The objects Tab stops at, in reading order.
    QList<PageObjectControllerBase*> keyStops() const;
    // The controls of the palettes shown that Tab reaches, the text being typed first.
    QList<QWidget*> paletteControls() const;
    // Told when the keys leave an object, so that the photo palette of a frame being edited
    // closes with them.
    std::function<void()> onKeysLeaveObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Context menus on the canvas.
    bool handleCommandEvent(QObject* watched, QEvent* event);

private:
    // The page whose objects are edited (one page of the sheet shown).
    EditPageManagerBase* pageManager() const;
    // The page manager of the sheet on the canvas.
    EditPageManagerBase* sheetManager() const;
    // Where the edited page lies on the sheet, in points.
    QPointF pageOrigin() const;
    // The page under the point becomes the edited one; the other page's selection goes.
    void activatePageAt(const QPointF& viewportPoint);
    // Points of the edited page.
    QPointF toPage(const QPointF& viewportPoint) const;
    void moveSelected(const QPointF& delta);
    void commit();
    // Return (typing into a text box, placing an object in insert mode) and Escape where only
    // the keyboard gets there; true when taken.
    bool handleKeyboardOnly(QKeyEvent* key);
    // Escape in a palette or in the text typed: back to the object; true when taken.
    bool handlePaletteEscape();
    // Where the menu key opens the menu, in the viewport: the middle of the object the keys are
    // on, else of the page.
    QPoint keyMenuPoint() const;
    // The next widget of the window outside the canvas and its palettes gets the keys.
    void leaveCanvas(bool forward);
    // The keys came onto the canvas by Tab from outside it: to the page itself, or by Shift+Tab
    // to the last control of the last object.
    void enterByTab(bool forward);
    // The menu of the object the keys are on, where it stands (the menu key).
    void openKeyMenu();

    void mouseDown(QMouseEvent* event);
    void mouseDragged(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);
    void flagsChanged(Qt::KeyboardModifiers modifiers);
    // The target, when it is still an object of the page shown.
    PageObjectControllerBase* liveTarget() const;
    PageObjectViewBase* targetView() const;
    bool freeEditing() const;
    bool operationInProgress() const;
    void setContentViewCursor(const QCursor& cursor);
    void hoverAtCursor();
    // The information line emptied and a pending invalid-image message shown, at a press.
    void clearInformation() const;

    PageScrollView* m_canvas;
    EditDataManagerBase* m_dataManager = nullptr;
    bool m_moved = false;
    QTimer m_keyMoveTimer;

    int m_mode = 0;
    int m_eventHandleType = kHandleNone;
    PageObjectControllerBase* m_targetController = nullptr;
    int m_targetAnchorType = 0;
    QPointF m_startPoint;
    QPointF m_currentPoint;
    bool m_isDragging = false;
    // The object framed by the keyboard (one the user may not select); compared, never used,
    // until it is found among the page's objects again.
    PageObjectControllerBase* m_keyObject = nullptr;
    // The keys are moved on the page by the page itself, not entering it from outside.
    bool m_tabbingInside = false;
    QPointer<EditContextMenuController> m_contextMenu;
    QPointer<PageObjectOuterOperatorController> m_outerOperator;
};
