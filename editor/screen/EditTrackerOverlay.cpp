/*
 * Turns the mouse, key and focus events of the canvas into edits of the page shown and draws the
 * editing marks over it. Events come in through eventFilter, which hands presses to mouseDown,
 * moves to mouseDragged or mouseOver and releases to mouseUp. The press settles m_eventHandleType,
 * and the later steps branch on it, with their points kept in units of the edited page. Arrow keys
 * take a second path: moveSelected shifts the frames at once and commit stores them when a timer
 * runs out. Both paths work on the page's selection, so a waiting key move keeps a press from
 * starting a gesture.
 */
#include "common/ui/FocusRing.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/PageObjectOuterOperatorController.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditGeometry.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/PageObjectViewBase.h"
#include "editor/objects/TextBoxOperatorController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/PrintPreview.h"
#include "editor/screen/PageScrollView.h"

#include "controls/hud/GXFocusRing.h"

#include "platform/undo/UndoManager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

// Ctrl or Shift held means the present selection is kept: callers skip unselectAllObjects, and a
// band keeps the objects it started with.
bool isCommand(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

EditTrackerOverlay::EditTrackerOverlay(PageScrollView* canvas, QObject* parent)
    : QObject(parent)
    , m_canvas(canvas)
{
    // The text palette of the screen, over the canvas.
    new TextBoxOperatorController(canvas);
    // Both widgets are watched because pointer events arrive at the viewport while keys and focus
    // belong to the canvas; eventFilter tells them apart by the watched object.
    m_canvas->viewport()->installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is down, and mouseOver would not run
    // for a resting hand.
    m_canvas->viewport()->setMouseTracking(true);
    m_canvas->installEventFilter(this);
    m_canvas->setFocusPolicy(Qt::StrongFocus);
    // The overlay draws the page's ring inside the canvas.
    FocusRing::setDrawsOwnRing(m_canvas);
    // Tab walks the page's objects and their palettes.
    m_canvas->onTabInside = [this](bool next) { return tabOnPage(next); };
    // A palette's controls are made after the canvas and so stand elsewhere in the window's Tab
    // order: Tab from outside that lands on one enters the page through the canvas instead.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null widget means the application gained or lost the focus, which is no Tab step.
        // Moves that start on the canvas or inside it are left alone too.
        if (!old || !now || !m_canvas->viewport()->isAncestorOf(now) || old == m_canvas || m_canvas->isAncestorOf(old))
            return;
        // The change of focus is completed before it is redirected. By then the control may be
        // deleted or have lost the keys again, hence the guarded pointer and the second look at
        // hasFocus. The Tab reason given to the canvas makes the FocusIn case call enterByTab.
        QTimer::singleShot(0, this, [this, control = QPointer<QWidget>(now)] {
            if (control && control->hasFocus())
                m_canvas->setFocus(Qt::TabFocusReason);
        });
    });
    // Each start() begins the wait anew, so a run of arrow keys gives one commit. With a rest of
    // 400 ms, presses at 0, 300 and 600 ms are stored at about 1000 ms.
    m_keyMoveTimer.setSingleShot(true);
    m_keyMoveTimer.setInterval(kKeyMoveRestMs);
    QObject::connect(&m_keyMoveTimer, &QTimer::timeout, this, [this] { commit(); });
    // Scrolling moves the page under a resting pointer.
    for (QScrollBar* bar : { m_canvas->horizontalScrollBar(), m_canvas->verticalScrollBar() })
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] {
            // During a drag this would change the cursor and, with nothing selected, could switch
            // the edited page while the gesture's points still belong to the old one.
            if (!m_isDragging)
                hoverAtCursor();
        });
}

// Null until the current page's preview is the one on the canvas. The other methods get their page
// through here, so gestures find no page while the two differ.
EditPageManagerBase* EditTrackerOverlay::sheetManager() const
{
    if (!m_dataManager)
        return nullptr;
    const auto manager = m_dataManager->currentEditPageManager();
    // Only the page on the canvas is edited.
    if (!manager || !manager->printPreview() || manager->printPreview() != m_canvas->preview())
        return nullptr;
    return manager.get();
}

EditPageManagerBase* EditTrackerOverlay::pageManager() const
{
    EditPageManagerBase* sheet = sheetManager();
    return sheet ? sheet->objectPageManager() : nullptr;
}

QPointF EditTrackerOverlay::pageOrigin() const
{
    EditPageManagerBase* sheet = sheetManager();
    return sheet ? sheet->objectPageOrigin(sheet->objectPageManager()) : QPointF();
}

void EditTrackerOverlay::activatePageAt(const QPointF& viewportPoint)
{
    EditPageManagerBase* sheet = sheetManager();
    const double scale = m_canvas->scale();
    if (!sheet || scale <= 0)
        return;
    // The point is turned into sheet units, without the origin of the edited page. At scale 2 with
    // the sheet's corner at (20, 10), the viewport point (220, 110) becomes (100, 50).
    EditPageManagerBase* before = sheet->objectPageManager();
    EditPageManagerBase* now = sheet->objectPageManagerAt((viewportPoint - m_canvas->pageRectInViewport().topLeft()) / scale);
    // Where no page lies under the point, the edited page stays as it is. The old page loses its
    // hover frame and selection before the switch, because pageManager() answers with the new page
    // afterwards.
    if (before && now && now != before) {
        before->removeHoverFrame();
        before->unselectAllObjects();
        sheet->setObjectPageManager(now);
        selectionChanged();
    }
}

PageObjectControllerBase* EditTrackerOverlay::selectedObject() const
{
    EditPageManagerBase* page = pageManager();
    return page ? page->primaryObject() : nullptr;
}

PageObjectControllerBase* EditTrackerOverlay::hoveredObject() const
{
    EditPageManagerBase* page = pageManager();
    if (!page || !page->hoverFrameTarget() || operationInProgress())
        return nullptr;
    return page->hoverFrameTarget()->controller();
}

void EditTrackerOverlay::deselect()
{
    // Must come before the selection is cleared: commit stores the selected objects and gives up
    // when there are none, so a key move still waiting would not be stored.
    finishOperation();
    if (EditPageManagerBase* page = pageManager())
        page->unselectAllObjects();
    m_canvas->viewport()->update();
}

QPointF EditTrackerOverlay::toPage(const QPointF& viewportPoint) const
{
    const QRectF page = m_canvas->pageRectInViewport();
    const double scale = m_canvas->scale();
    if (scale <= 0)
        return {};
    // Takes off the sheet's corner, then the scale, then the page's place on the sheet. With the
    // corner at (20, 10), scale 2 and origin (100, 0), the viewport point (320, 110) becomes (150,
    // 50) on the sheet and (50, 50) on the page.
    return (viewportPoint - page.topLeft()) / scale - pageOrigin();
}

bool EditTrackerOverlay::freeEditing() const
{
    return m_dataManager && (m_dataManager->textEditEnabled() || m_dataManager->slotEditEnabled());
}

bool EditTrackerOverlay::operationInProgress() const
{
    // A key move counts as running until its timer ends, so the hover frame stays hidden between
    // two arrow presses as well.
    return m_isDragging || m_keyMoveTimer.isActive();
}

PageObjectControllerBase* EditTrackerOverlay::liveTarget() const
{
    EditPageManagerBase* page = pageManager();
    if (!page || !m_targetController)
        return nullptr;
    // Only the address is compared, so a target that has left the page during the gesture gives
    // null without being dereferenced. Users of m_targetController go through here for that
    // reason.
    return page->pageObjectsBackToFront().contains(m_targetController) ? m_targetController : nullptr;
}

PageObjectViewBase* EditTrackerOverlay::targetView() const
{
    PageObjectControllerBase* target = liveTarget();
    return target ? target->controlView() : nullptr;
}

void EditTrackerOverlay::resetParameter()
{
    m_startPoint = QPointF();
    m_currentPoint = QPointF();
    m_isDragging = false;
    m_targetController = nullptr;
    m_targetAnchorType = 0;
}

void EditTrackerOverlay::setTrackerViewMode(int mode)
{
    m_mode = mode;
    setContentViewCursor(QCursor(Qt::ArrowCursor));
    // Going back to mode 0 only changes the cursor; the selection and any gesture are left as they
    // are.
    if (mode != 0) {
        operationDidEnd();
        if (EditPageManagerBase* page = pageManager())
            page->unselectAllObjects();
        m_canvas->viewport()->update();
    }
}

// ---- Hit tests ---------------------------------------------------------------------------------

PageObjectViewBase* EditTrackerOverlay::hitTestToObject(const QPointF& pagePoint) const
{
    EditPageManagerBase* page = pageManager();
    // A point the page claims through overlayTakesPoint hits no object, even when one lies beneath
    // it.
    if (!page || page->overlayTakesPoint(pagePoint))
        return nullptr;
    const QList<PageObjectControllerBase*> objects = page->pageObjectsBackToFront();
    // The list runs from back to front, so walking it backwards makes the first hit the front-most
    // one.
    for (auto it = objects.crbegin(); it != objects.crend(); ++it)
        if (PageObjectViewBase* view = (*it)->controlView(); view && view->hitTest(pagePoint))
            return view;
    return nullptr;
}

PageObjectViewBase* EditTrackerOverlay::hitTestToAnchor(const QPointF& pagePoint, int* anchorType) const
{
    *anchorType = 0;
    EditPageManagerBase* page = pageManager();
    if (!page || page->overlayTakesPoint(pagePoint))
        return nullptr;
    // The handles are shapes at the scale the page is shown at.
    QSizeF k = CommonEditHelper::integralPreviewScale();
    // The negated comparison also catches a size that is not a number. The fallback uses the same
    // page scale for both axes.
    if (!(k.width() > 0) || !(k.height() > 0))
        k = QSizeF(CommonEditHelper::pageScale(), CommonEditHelper::pageScale());
    // Anchors are tested with the scaled point, bodies with the page point. At a scale of 2, the
    // page point (50, 30) is looked up as (100, 60) among the handles and as (50, 30) in hitTest.
    const QPointF scaled(pagePoint.x() * k.width(), pagePoint.y() * k.height());
    PageObjectViewBase* remembered = nullptr;
    int rememberedType = 0;
    const QList<PageObjectControllerBase*> objects = page->pageObjectsBackToFront();
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        PageObjectControllerBase* object = *it;
        PageObjectViewBase* view = object->controlView();
        if (!view)
            continue;
        if (object->wantsTracker()) {
            if (const int type = object->hitTestToAnchor(scaled); type != 0) {
                // The handle of a selected object ends the search at once, even when an object in
                // front has already been remembered. Otherwise a selected object lying under
                // another could not be resized.
                if (object->isPageObjectSelected()) {
                    *anchorType = type;
                    return view;
                }
                // The first find from the front is kept while the loop goes on, since a selected
                // object further back may still win. If A covers B and B is selected with a handle
                // at the point, B is returned; without that handle the result is A.
                if (!remembered) {
                    remembered = view;
                    rememberedType = type;
                }
            }
        }
        // Tested after the anchors of the same object, so an anchor hit is not replaced by the
        // body hit beneath it.
        if (!remembered && view->hitTest(pagePoint)) {
            remembered = view;
            rememberedType = 0;
        }
    }
    *anchorType = rememberedType;
    return remembered;
}

// ---- Cursor and hover --------------------------------------------------------------------------

void EditTrackerOverlay::setContentViewCursor(const QCursor& cursor)
{
    QWidget* viewport = m_canvas->viewport();
    // Setting is skipped when the shape is unchanged. Bitmap cursors all share one shape value, so
    // two different ones would look equal and they are set every time.
    if (viewport->cursor().shape() != cursor.shape() || cursor.shape() == Qt::BitmapCursor)
        viewport->setCursor(cursor);
}

QCursor EditTrackerOverlay::currentCursor() const
{
    return m_canvas->viewport()->cursor();
}

void EditTrackerOverlay::hoverAtCursor()
{
    mouseOver(m_canvas->viewport()->mapFromGlobal(QCursor::pos()));
}

void EditTrackerOverlay::mouseOver(const QPointF& viewportPoint)
{
    EditPageManagerBase* page = pageManager();
    const bool onCanvas = m_canvas->viewport()->rect().contains(viewportPoint.toPoint());
    // The pointer can be outside the viewport here, because hoverAtCursor asks for its position at
    // any time, for instance after scrolling.
    if (!page || !onCanvas) {
        setContentViewCursor(QCursor(Qt::ArrowCursor));
        if (page)
            page->removeHoverFrame();
        m_canvas->viewport()->update();
        return;
    }
    // In insert mode objects under the pointer are not looked up, as a press there starts a
    // rectangle whatever lies below.
    if (m_mode == 1) {
        setContentViewCursor(QCursor(Qt::CrossCursor));
        return;
    }
    // Hovering could otherwise change the cursor or the hover frame while the keys are still
    // moving the selection.
    if (m_keyMoveTimer.isActive())
        return;
    // Over another page of the sheet the hover follows the pointer while nothing is selected.
    if (page->selectedObjects().isEmpty()) {
        // May change the edited page, so the page is fetched again before toPage uses the new
        // origin. With a selection present the page is kept until a press, since switching would
        // clear it.
        activatePageAt(viewportPoint);
        page = pageManager();
    }
    const QPointF point = toPage(viewportPoint);
    int anchor = 0;
    // Handles are looked for only while editing is enabled; otherwise the view stays null and the
    // plain object test below decides.
    PageObjectViewBase* view = freeEditing() ? hitTestToAnchor(point, &anchor) : nullptr;
    if (view && view->controller()) {
        setContentViewCursor(view->controller()->cursorWithAnchor(anchor));
        view->mouseOver();
    } else if (PageObjectViewBase* hit = hitTestToObject(point)) {
        hit->mouseOver();
        // A view without a controller supplies its own cursor.
        setContentViewCursor(hit->controller() ? hit->controller()->cursorWithAnchor(0) : hit->cursor());
    } else {
        setContentViewCursor(QCursor(Qt::ArrowCursor));
        page->removeHoverFrame();
    }
    m_canvas->viewport()->update();
}

// ---- Pointer gestures --------------------------------------------------------------------------

void EditTrackerOverlay::clearInformation() const
{
    IEditViewBaseController* screen = m_dataManager ? m_dataManager->editViewBaseController() : nullptr;
    if (screen && screen->editView())
        CommonEditHelper::displayInformationData(QString(), screen->editView());
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_canvas->window());
}

void EditTrackerOverlay::mouseDown(QMouseEvent* event)
{
    m_eventHandleType = kHandleNone;
    // The pointer chooses from now on; the keys start again from what it leaves selected.
    m_keyObject = nullptr;
    // Comes before the page and the start point are read, because both depend on which page is
    // being edited.
    if (!m_keyMoveTimer.isActive())
        activatePageAt(event->position());
    EditPageManagerBase* page = pageManager();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // While a key move waits for its timer, a press only moves the focus. The press type stays
    // kHandleNone, so the drag and release that follow are ignored.
    if (page && !m_keyMoveTimer.isActive()) {
        resetParameter();
        m_startPoint = toPage(event->position());
        if (freeEditing()) {
            if (m_mode == 1) {
                m_eventHandleType = kHandleBand;
                m_currentPoint = m_startPoint;
                // Counts as a drag from the press on, so a plain click also reaches
                // addObjectFromInsertMode at the release, with start and end at the same point.
                m_isDragging = true;
            } else {
                int anchor = 0;
                PageObjectViewBase* view = hitTestToAnchor(m_startPoint, &anchor);
                PageObjectControllerBase* controller = view ? view->controller() : nullptr;
                if (controller)
                    anchor = controller->checkAnchorType(anchor, modifiers);
                bool taken = false;
                // checkAnchorType may have changed the anchor for the held modifiers. If it gives
                // 0, the press is handled as one on the object's body.
                if (controller && anchor != 0) {
                    m_targetController = controller;
                    m_targetAnchorType = anchor;
                    m_eventHandleType = kHandleAnchor;
                    view->mouseDownEvent(modifiers, true);
                    setContentViewCursor(controller->cursorWithAnchor(anchor));
                    // A press on a handle is taken whatever the view answers, whereas a press on
                    // the body can be refused below.
                    taken = true;
                } else if (controller) {
                    m_targetController = controller;
                    m_eventHandleType = kHandleObject;
                    // When the view refuses the press, a band starts from this point as if the
                    // paper were empty.
                    taken = view->mouseDownEvent(modifiers, false);
                }
                if (!taken) {
                    m_targetController = nullptr;
                    m_eventHandleType = kHandleBand;
                    if (!isCommand(modifiers))
                        page->unselectAllObjects();
                    // Called after the selection has been cleared or kept, so the band begins with
                    // the selection this press leaves.
                    page->cropWillStart();
                }
            }
        } else if (PageObjectViewBase* view = hitTestToObject(m_startPoint); view && view->controller()) {
            // With editing disabled an object can still be pressed, but there are no handles and
            // no band.
            m_targetController = view->controller();
            m_eventHandleType = kHandleObject;
            view->mouseDownEvent(modifiers, false);
        } else if (!isCommand(modifiers)) {
            page->unselectAllObjects();
        }
        clearInformation();
        m_canvas->viewport()->update();
    }
    // A press on the box being typed in (the second of a double click) leaves the keys with the
    // typing: an arc's input box lies away from the arc, so that press lands on the canvas.
    const TextBoxOperatorController* palette = TextBoxOperatorController::shared();
    QWidget* input = palette ? palette->inputView() : nullptr;
    if (input && input->isVisible() && page && page->isTextBoxEditing())
        input->setFocus(Qt::MouseFocusReason);
    else
        m_canvas->setFocus(Qt::MouseFocusReason);
}

void EditTrackerOverlay::mouseDragged(QMouseEvent* event)
{
    EditPageManagerBase* page = pageManager();
    // Covers presses that chose nothing and gestures that ended while the button was still down.
    if (!page || m_eventHandleType == kHandleNone)
        return;
    m_currentPoint = toPage(event->position());
    m_isDragging = true;
    // The palette stays out of the way of a drag or a band until it ends (the release puts
    // it back beside the object).
    if ((m_eventHandleType == kHandleAnchor || m_eventHandleType == kHandleBand) && m_outerOperator)
        m_outerOperator->showForObject(nullptr);
    if (m_eventHandleType == kHandleAnchor) {
        page->anchorOperationDoing(liveTarget());
        if (PageObjectControllerBase* target = liveTarget())
            setContentViewCursor(target->cursorWithAnchor(m_targetAnchorType));
    } else if (m_eventHandleType == kHandleObject) {
        // When the view answers true, the gesture is over for the overlay: the state is cleared,
        // and later moves and the release do nothing here.
        if (PageObjectViewBase* view = targetView(); view && view->mouseDraggedEvent(m_currentPoint)) {
            m_eventHandleType = kHandleNone;
            resetParameter();
            mouseOver(event->position());
        }
    } else {
        page->cropping(NSMakeRectWithTwoPoints(m_currentPoint, m_startPoint));
    }
    m_canvas->viewport()->update();
}

void EditTrackerOverlay::mouseUp(QMouseEvent* event)
{
    if (m_eventHandleType == kHandleNone)
        return;
    // Moved handles and bands are ended and stored. A handle pressed without moving, like any
    // press on an object, goes to the view's mouseUp as a click.
    if (m_eventHandleType != kHandleObject && m_isDragging)
        operationDidEnd();
    else if (PageObjectViewBase* view = targetView())
        view->mouseUp();
    m_eventHandleType = kHandleNone;
    resetParameter();
    mouseOver(event->position());
    m_canvas->viewport()->update();
}

void EditTrackerOverlay::operationDidEnd()
{
    EditPageManagerBase* page = pageManager();
    if (m_mode == 1) {
        // The rectangle goes to the insert tools.
        const bool drew = m_isDragging;
        // The points are copied because resetParameter clears them. Resetting before the insertion
        // also means that, should adding the object take the focus away, the FocusOut case finds
        // no drag to end a second time.
        const QPointF start = m_startPoint;
        const QPointF end = m_currentPoint;
        resetParameter();
        if (drew)
            addObjectFromInsertMode(start, end);
        return;
    }
    if (page && m_isDragging) {
        if (m_eventHandleType == kHandleBand) {
            page->cropDidEnd();
        } else if (m_eventHandleType == kHandleAnchor) {
            {
                // The inner block closes the undo group before the page is redrawn and the undo
                // button brought up to date.
                platform::UndoGroup group(m_dataManager ? m_dataManager->undoManager() : nullptr);
                page->anchorOperationDidEnd(m_targetAnchorType, liveTarget(), m_startPoint, m_currentPoint);
            }
            // The button may still be down when a loss of focus ends the drag; with the type
            // cleared, further moves are ignored.
            m_eventHandleType = kHandleNone;
            m_canvas->redrawPage();
        }
        if (m_dataManager)
            m_dataManager->setEnabledToUndoButton();
        resetParameter();
        hoverAtCursor();
    }
    m_canvas->viewport()->update();
}

void EditTrackerOverlay::flagsChanged(Qt::KeyboardModifiers modifiers)
{
    // Once neither Ctrl nor Shift is held, the band drops the objects selected before it and is
    // worked out again from its rectangle alone. Pressing a modifier during the band does not
    // bring them back.
    if (m_eventHandleType == kHandleBand && m_isDragging && !isCommand(modifiers)) {
        if (EditPageManagerBase* page = pageManager()) {
            page->cropStartSelectedObjects().clear();
            page->cropping(NSMakeRectWithTwoPoints(m_currentPoint, m_startPoint));
        }
    }
    m_canvas->viewport()->update();
}

// ---- Drawing -----------------------------------------------------------------------------------

void EditTrackerOverlay::paintOverlay(QPainter& painter) const
{
    // The canvas draws no focus of its own: the ring round the view shows it has the keys.
    if (m_canvas->hasFocus())
        GXFocusRing::draw(painter, QRectF(m_canvas->viewport()->rect()), m_canvas->palette().color(QPalette::Highlight));
    EditPageManagerBase* page = pageManager();
    if (!page)
        return;
    // The sheet's rectangle is moved to the edited page, whose origin is in page units and so is
    // multiplied by the scale.
    const QRectF pageRect = m_canvas->pageRectInViewport().translated(pageOrigin() * m_canvas->scale());
    const double s = CommonEditHelper::pageScale();
    painter.save();
    // Whole pixels keep the marks sharp; a left edge at 10.6 is drawn from 11.
    painter.translate(std::round(pageRect.left()), std::round(pageRect.top()));
    if (m_mode == 0) {
        if (!operationInProgress())
            if (const PageObjectViewBase* hover = page->hoverFrameTarget())
                hover->drawHoverFrame(painter, s);
        page->drawAnchor(painter);
        if ((m_eventHandleType == kHandleAnchor && m_isDragging) || m_keyMoveTimer.isActive()) {
            page->drawAnchorOperationPrediction(painter, m_targetAnchorType, liveTarget(), m_startPoint, m_currentPoint);
        } else if (m_eventHandleType == kHandleBand && m_isDragging) {
            // The band replaces the rounded offset with one rounded down, 10 instead of 11 for a
            // left edge at 10.6. The new save keeps the final restore balanced.
            painter.restore();
            painter.save();
            painter.translate(std::floor(pageRect.left()), std::floor(pageRect.top()));
            painter.setRenderHint(QPainter::Antialiasing, false);
            const QRectF band = NSResizeRect(NSRoundRect(NSScaleRect(NSMakeRectWithTwoPoints(m_startPoint, m_currentPoint), float(s))), -0.5f);
            painter.fillRect(band, QColor(160, 160, 160, 64));
            QPen dashed(Qt::white, 1);
            dashed.setDashPattern({ 2, 2 });
            painter.setPen(dashed);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(band);
        }
    }
    painter.restore();
}

// ---- Key moves ---------------------------------------------------------------------------------

void EditTrackerOverlay::moveSelected(const QPointF& delta)
{
    EditPageManagerBase* page = pageManager();
    if (!page)
        return;
    for (PageObjectControllerBase* object : page->selectedObjects()) {
        // Objects that refuse the arrow keys stay put. If all of them refuse, m_moved remains
        // false and commit stores nothing.
        if (!object->acceptsArrowKey())
            continue;
        QRectF frame = object->controlFrame();
        // The object works out its own new origin for the step, so it has a say in where it lands.
        frame.moveTopLeft(object->calculateMovedOrigin(QSizeF(delta.x(), delta.y())));
        object->setControlFrame(frame);
        m_moved = true;
    }
    // The new frames show at once, but the stored data follows only in commit.
    m_canvas->redrawPage();
    m_canvas->viewport()->update();
}

// Five single steps to the right end up here as one undo group that moves the selection by five
// points. Besides the timer, finishOperation calls this to store a move early.
void EditTrackerOverlay::commit()
{
    m_keyMoveTimer.stop();
    if (!m_moved)
        return;
    // Cleared before the checks below, so a move that can no longer be stored is not taken up by a
    // later commit.
    m_moved = false;
    EditPageManagerBase* page = pageManager();
    if (!page || page->selectedObjects().isEmpty() || !m_dataManager)
        return;
    {
        platform::UndoGroup group(m_dataManager ? m_dataManager->undoManager() : nullptr);
        m_dataManager->updatePageObjectsInfo(page->selectedObjects());
    }
    m_canvas->redrawPage();
    m_canvas->viewport()->update();
}

void EditTrackerOverlay::finishOperation()
{
    // A drag is ended while the press type is still set, because operationDidEnd branches on it.
    if (m_isDragging)
        operationDidEnd();
    m_eventHandleType = kHandleNone;
    if (m_keyMoveTimer.isActive())
        commit();
}

bool EditTrackerOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Qt sends a double click in place of the second press, so both start a gesture in the same
    // way.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != m_canvas->viewport() || mouse->button() != Qt::LeftButton)
            break;
        // The modifiers are shared by all object controllers, so they are set before the handlers
        // run and call into the objects.
        PageObjectControllerBase::setCurrentModifiers(mouse->modifiers());
        mouseDown(mouse);
        // Run after the handler, so that the palette follows the selection the press has left.
        selectionChanged();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != m_canvas->viewport())
            break;
        PageObjectControllerBase::setCurrentModifiers(mouse->modifiers());
        if (mouse->buttons() & Qt::LeftButton)
            mouseDragged(mouse);
        else
            mouseOver(mouse->position());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != m_canvas->viewport() || mouse->button() != Qt::LeftButton)
            break;
        PageObjectControllerBase::setCurrentModifiers(mouse->modifiers());
        mouseUp(mouse);
        selectionChanged();
        return true;
    }
    case QEvent::Leave:
        if (watched == m_canvas->viewport())
            if (EditPageManagerBase* page = pageManager(); page && !operationInProgress()) {
                page->removeHoverFrame();
                m_canvas->viewport()->update();
            }
        break;
    case QEvent::FocusIn:
        if (watched == m_canvas)
            m_canvas->viewport()->update();
        // Tab from outside the page starts at the page itself, Shift+Tab at its last object.
        if (watched == m_canvas && !m_tabbingInside) {
            // The reason is read now and copied into the delayed call, since the event no longer
            // exists when that runs. m_tabbingInside keeps Tab steps within the page from counting
            // as an entry.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                QTimer::singleShot(0, this, [this, reason] { enterByTab(reason == Qt::TabFocusReason); });
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_canvas)
            m_canvas->viewport()->update();
        // A drag that loses the keyboard (another window, a menu) is stored as it stands.
        if (watched == m_canvas && m_isDragging)
            operationDidEnd();
        break;
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched != m_canvas)
            break;
        // The released key may still be counted among the modifiers.
        Qt::KeyboardModifiers modifiers = key->modifiers();
        // Letting go of Shift while Ctrl is held may report both; taking Shift off leaves Ctrl,
        // and a running band keeps its starting selection.
        if (key->key() == Qt::Key_Control)
            modifiers &= ~Qt::ControlModifier;
        else if (key->key() == Qt::Key_Shift)
            modifiers &= ~Qt::ShiftModifier;
        PageObjectControllerBase::setCurrentModifiers(modifiers);
        if (key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift)
            flagsChanged(modifiers);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift+F10, the menu key of keyboards without one, here as on the page's palettes,
        // whose controls pass it on to the viewport.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier
            && (watched == m_canvas || watched == m_canvas->viewport())) {
            openKeyMenu();
            return true;
        }
        if (watched != m_canvas)
            break;
        PageObjectControllerBase::setCurrentModifiers(key->modifiers());
        if (key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift) {
            flagsChanged(key->modifiers());
            return false;
        }
        // The order matters: a palette gets Escape first, then the keyboard-only and command
        // handlers get the key. The selection is dropped further down only if none of them took
        // it.
        if (key->key() == Qt::Key_Escape && handlePaletteEscape())
            return true;
        if (handleKeyboardOnly(key))
            return true;
        if (handleCommandKey(key))
            return true;
        if (key->key() == Qt::Key_Z && (key->modifiers() & Qt::ControlModifier) && m_dataManager) {
            // A key move still running is stored first, so that it is what gets undone.
            finishOperation();
            // Shift chooses redo; with Ctrl alone the same key undoes.
            if (key->modifiers() & Qt::ShiftModifier)
                m_dataManager->executeRedo();
            else
                m_dataManager->executeUndo();
            m_canvas->redrawPage();
            selectionChanged();
            return true;
        }
        // With nothing selected, arrows and Escape are left to the canvas.
        if (!selectedObject())
            break;
        const double step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
        QPointF delta;
        switch (key->key()) {
        case Qt::Key_Left: delta = { -step, 0 }; break;
        case Qt::Key_Right: delta = { step, 0 }; break;
        case Qt::Key_Up: delta = { 0, -step }; break;
        case Qt::Key_Down: delta = { 0, step }; break;
        case Qt::Key_Escape:
            deselect();
            m_keyObject = nullptr;
            return true;
        default:
            return false;
        }
        // Arrow keys are swallowed during a drag, so two kinds of move do not mix on the same
        // objects.
        if (m_isDragging)
            return true;
        moveSelected(delta);
        // Restarts the wait, so the move is stored only after the last key of the run.
        m_keyMoveTimer.start();
        return true;
    }
    case QEvent::ContextMenu: {
        // The menu key: the menu of the object the keys are on, where it stands.
        // From a palette's control it comes through the viewport, placed at that control: the
        // menu is still the one of the object the keys serve.
        auto* context = static_cast<QContextMenuEvent*>(event);
        // Menu requests from the mouse go to handleCommandEvent, which works with the event
        // itself; the menu key has no useful pointer position and is answered by openKeyMenu.
        if (context->reason() != QContextMenuEvent::Keyboard || (watched != m_canvas && watched != m_canvas->viewport()))
            return handleCommandEvent(watched, event);
        openKeyMenu();
        return true;
    }
    default:
        return handleCommandEvent(watched, event);
    }
    return false;
}
