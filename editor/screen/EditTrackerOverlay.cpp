#include "editor/screen/EditTrackerOverlay.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/objects/ArcTextView.h"
#include "editor/objects/TextBoxOperatorController.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/screen/PageScrollView.h"

#include "platform/undo/UndoManager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Text boxes answer for their own shape (a ring sector passes clicks beside it through).
bool objectContains(const PageObjectControllerBase* object, const QPointF& pagePoint)
{
    if (const auto* text = dynamic_cast<const TextBoxViewController*>(object))
        return text->hitTest(pagePoint);
    return object->controlFrame().contains(pagePoint);
}

TextBoxViewController* circularBox(PageObjectControllerBase* object)
{
    auto* text = dynamic_cast<TextBoxViewController*>(object);
    return text && text->isCircular() && text->arcTextView() ? text : nullptr;
}

} // namespace

EditTrackerOverlay::EditTrackerOverlay(PageScrollView* canvas, QObject* parent)
    : QObject(parent)
    , m_canvas(canvas)
{
    m_canvas->viewport()->installEventFilter(this);
    m_canvas->viewport()->setMouseTracking(true);
    m_canvas->installEventFilter(this);
    m_canvas->setFocusPolicy(Qt::StrongFocus);
    m_keyMoveTimer.setSingleShot(true);
    m_keyMoveTimer.setInterval(kKeyMoveRestMs);
    QObject::connect(&m_keyMoveTimer, &QTimer::timeout, this, [this] { commit(); });
}

EditPageManagerBase* EditTrackerOverlay::pageManager() const
{
    if (!m_dataManager)
        return nullptr;
    const auto manager = m_dataManager->currentEditPageManager();
    // Only the page on the canvas is edited.
    if (!manager || !manager->printPreview() || manager->printPreview() != m_canvas->preview())
        return nullptr;
    return manager.get();
}

PageObjectControllerBase* EditTrackerOverlay::selectedObject() const
{
    EditPageManagerBase* page = pageManager();
    if (!page || m_selectedID.isEmpty())
        return nullptr;
    for (const auto& object : page->objectControllers())
        if (object->controlID() == m_selectedID)
            return object.get();
    return nullptr;
}

void EditTrackerOverlay::deselect()
{
    finishOperation();
    m_selectedID.clear();
    m_canvas->viewport()->update();
}

QPointF EditTrackerOverlay::toPage(const QPointF& viewportPoint) const
{
    const QRectF page = m_canvas->pageRectInViewport();
    const double scale = m_canvas->scale();
    if (scale <= 0)
        return {};
    return (viewportPoint - page.topLeft()) / scale;
}

PageObjectControllerBase* EditTrackerOverlay::objectAt(const QPointF& pagePoint) const
{
    EditPageManagerBase* page = pageManager();
    if (!page)
        return nullptr;
    const auto& objects = page->objectControllers();
    // Drawn back to front, so hit from the front.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (objectContains(it->get(), pagePoint))
            return it->get();
    return nullptr;
}

void EditTrackerOverlay::moveSelected(const QPointF& delta)
{
    PageObjectControllerBase* object = selectedObject();
    if (!object)
        return;
    object->setControlFrame(object->controlFrame().translated(delta));
    m_moved = true;
    m_canvas->redrawPage();
    m_canvas->viewport()->update();
}

void EditTrackerOverlay::commit()
{
    m_keyMoveTimer.stop();
    if (!m_moved)
        return;
    m_moved = false;
    EditPageManagerBase* page = pageManager();
    PageObjectControllerBase* object = selectedObject();
    if (!page || !object || !m_dataManager)
        return;
    platform::UndoManager* undo = m_dataManager->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    page->updatePageObjectInfo(object);
    if (undo)
        undo->endUndoGrouping();
    page->updatePageThumbnail();
    m_canvas->redrawPage();
    m_canvas->viewport()->update();
}

void EditTrackerOverlay::finishOperation()
{
    if (m_dragging) {
        m_dragging = false;
        commit();
    }
    if (m_keyMoveTimer.isActive())
        commit();
}

PageObjectControllerBase* EditTrackerOverlay::hoveredObject() const
{
    EditPageManagerBase* page = pageManager();
    if (!page || m_hoverID.isEmpty() || m_dragging)
        return nullptr;
    for (const auto& object : page->objectControllers())
        if (object->controlID() == m_hoverID)
            return object.get();
    return nullptr;
}

void EditTrackerOverlay::paintOverlay(QPainter& painter) const
{
    const QRectF page = m_canvas->pageRectInViewport();
    const double scale = m_canvas->scale();
    const auto drawFrame = [&](const PageObjectControllerBase* object, const QPen& pen) {
        const QRectF frame = object->controlFrame();
        const QRectF onScreen(page.topLeft() + frame.topLeft() * scale, frame.size() * scale);
        painter.setPen(pen);
        painter.drawRect(onScreen.adjusted(-1, -1, 1, 1));
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const PageObjectControllerBase* selected = selectedObject();
    if (PageObjectControllerBase* hovered = hoveredObject(); hovered && hovered != selected) {
        if (TextBoxViewController* arc = circularBox(hovered)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.translate(page.topLeft());
            painter.strokePath(arc->arcTextView()->stickOutPath(1, float(scale)), QPen(QColor(40, 120, 230, 140), 1, Qt::DashLine));
            painter.restore();
        } else {
            drawFrame(hovered, QPen(QColor(40, 120, 230, 140), 1, Qt::DashLine));
        }
    }
    if (TextBoxViewController* arc = circularBox(const_cast<PageObjectControllerBase*>(selected))) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(page.topLeft());
        ArcTextBoxOperations::drawAnchor(painter, *arc->arcTextView(), float(scale));
        painter.restore();
    } else if (selected) {
        drawFrame(selected, QPen(QColor(40, 120, 230), 2));
    }
    painter.restore();
}

bool EditTrackerOverlay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != m_canvas->viewport() || mouse->button() != Qt::LeftButton)
            break;
        finishOperation();
        // A click beside the text being typed ends its editing.
        if (TextBoxOperatorController* palette = TextBoxOperatorController::shared();
            palette && palette->textBoxViewController()) {
            if (palette->coversViewportPoint(mouse->position().toPoint()))
                break;
            palette->textBoxViewController()->endTextBoxEditing();
        }
        m_canvas->setFocus(Qt::MouseFocusReason);
        if (TextBoxViewController* arc = circularBox(selectedObject())) {
            const QPointF inView = mouse->position() - m_canvas->pageRectInViewport().topLeft();
            const int anchor = ArcTextBoxDrag::anchorAt(*arc, float(m_canvas->scale()), inView);
            if (anchor != ArcTextBoxOperations::kAnchorNone) {
                m_arcDrag.begin(arc, anchor, toPage(mouse->position()));
                m_dragging = true;
                m_moved = false;
                return true;
            }
        }
        PageObjectControllerBase* hit = objectAt(toPage(mouse->position()));
        if (TextBoxViewController* arc = circularBox(hit))
            m_arcDrag.begin(arc, ArcTextBoxOperations::kAnchorBody, toPage(mouse->position()));
        m_selectedID = hit ? hit->controlID() : QString();
        if (hit) {
            m_dragging = true;
            m_moved = false;
            m_dragStart = toPage(mouse->position());
            m_frameAtStart = hit->controlFrame();
        }
        m_canvas->viewport()->update();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != m_canvas->viewport())
            break;
        if (!m_dragging) {
            // Over a selected ring's handles the cursor shows what a drag would change.
            if (TextBoxViewController* arc = circularBox(selectedObject())) {
                const QPointF inView = mouse->position() - m_canvas->pageRectInViewport().topLeft();
                static const Qt::CursorShape shapes[] = { Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                          Qt::SizeFDiagCursor, Qt::OpenHandCursor };
                const int index = ArcTextBoxOperations::cursorIndex(
                    *arc->arcTextView(), ArcTextBoxDrag::anchorAt(*arc, float(m_canvas->scale()), inView));
                if (index >= 0)
                    m_canvas->viewport()->setCursor(shapes[index]);
                else
                    m_canvas->viewport()->unsetCursor();
            }
            // Hover: the object under the pointer gets a light frame.
            const PageObjectControllerBase* hit = objectAt(toPage(mouse->position()));
            const QString hover = hit ? hit->controlID() : QString();
            if (hover != m_hoverID) {
                m_hoverID = hover;
                m_canvas->viewport()->update();
            }
            break;
        }
        if (m_arcDrag.isActive()) {
            m_moved = m_arcDrag.update(toPage(mouse->position()), mouse->modifiers() & Qt::ShiftModifier) || m_moved;
            m_canvas->redrawPage();
            m_canvas->viewport()->update();
            return true;
        }
        PageObjectControllerBase* object = selectedObject();
        if (!object)
            break;
        const QPointF delta = toPage(mouse->position()) - m_dragStart;
        object->setControlFrame(m_frameAtStart.translated(delta));
        m_moved = m_moved || !delta.isNull();
        m_canvas->redrawPage();
        m_canvas->viewport()->update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (watched != m_canvas->viewport() || !m_dragging)
            break;
        m_dragging = false;
        m_arcDrag.end();
        commit();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // A double click on a text box starts typing into it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != m_canvas->viewport() || mouse->button() != Qt::LeftButton)
            break;
        finishOperation();
        auto* text = dynamic_cast<TextBoxViewController*>(objectAt(toPage(mouse->position())));
        if (!text || !text->isEditable())
            break;
        if (!TextBoxOperatorController::shared())
            new TextBoxOperatorController(m_canvas);
        m_selectedID = text->controlID();
        text->setPageObjectEditing(true);
        m_canvas->viewport()->update();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched != m_canvas)
            break;
        if (key->key() == Qt::Key_Z && (key->modifiers() & Qt::ControlModifier) && m_dataManager) {
            // A key move still running is stored first, so that it is what gets undone.
            finishOperation();
            if (key->modifiers() & Qt::ShiftModifier)
                m_dataManager->executeRedo();
            else
                m_dataManager->executeUndo();
            m_canvas->viewport()->update();
            return true;
        }
        if (!selectedObject())
            break;
        // Arrow keys never move a ring.
        if (circularBox(selectedObject()) && key->key() >= Qt::Key_Left && key->key() <= Qt::Key_Down)
            return true;
        const double step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
        QPointF delta;
        switch (key->key()) {
        case Qt::Key_Left: delta = { -step, 0 }; break;
        case Qt::Key_Right: delta = { step, 0 }; break;
        case Qt::Key_Up: delta = { 0, -step }; break;
        case Qt::Key_Down: delta = { 0, step }; break;
        case Qt::Key_Escape:
            deselect();
            return true;
        default:
            return false;
        }
        moveSelected(delta);
        m_keyMoveTimer.start();
        return true;
    }
    default:
        break;
    }
    return false;
}
