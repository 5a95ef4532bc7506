#include "editor/screen/EditTrackerOverlay.h"

#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/screen/PageScrollView.h"

#include "platform/undo/UndoManager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

EditTrackerOverlay::EditTrackerOverlay(PageScrollView* canvas, QObject* parent)
    : QObject(parent)
    , m_canvas(canvas)
{
    m_canvas->viewport()->installEventFilter(this);
    m_canvas->viewport()->setMouseTracking(true);
    m_canvas->viewport()->setAcceptDrops(true);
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
    return page ? page->primaryObject() : nullptr;
}

void EditTrackerOverlay::deselect()
{
    finishOperation();
    if (EditPageManagerBase* page = pageManager())
        page->unselectAllObjects();
    selectionChanged();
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
        if ((*it)->controlFrame().contains(pagePoint))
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
    if (const PageObjectControllerBase* hovered = hoveredObject(); hovered && hovered != selected)
        drawFrame(hovered, QPen(QColor(40, 120, 230, 140), 1, Qt::DashLine));
    if (EditPageManagerBase* manager = pageManager())
        for (const PageObjectControllerBase* object : manager->selectedObjects())
            if (object != selected)
                drawFrame(object, QPen(QColor(40, 120, 230, 200), 1));
    if (selected)
        drawFrame(selected, QPen(QColor(40, 120, 230), 2));
    paintInsertPrediction(painter);
    painter.restore();
}

bool EditTrackerOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (handleInsertEvent(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched != m_canvas->viewport() || mouse->button() != Qt::LeftButton)
            break;
        finishOperation();
        m_canvas->setFocus(Qt::MouseFocusReason);
        PageObjectControllerBase* hit = objectAt(toPage(mouse->position()));
        if (EditPageManagerBase* manager = pageManager()) {
            if (hit)
                manager->selectObject(hit, mouse->modifiers() & Qt::ControlModifier);
            else
                manager->unselectAllObjects();
        }
        hit = selectedObject();
        selectionChanged();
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
            // Hover: the object under the pointer gets a light frame.
            const PageObjectControllerBase* hit = objectAt(toPage(mouse->position()));
            const QString hover = hit ? hit->controlID() : QString();
            if (hover != m_hoverID) {
                m_hoverID = hover;
                m_canvas->viewport()->update();
            }
            break;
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
        commit();
        selectionChanged();
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched != m_canvas)
            break;
        if (handleCommandKey(key))
            return true;
        if (key->key() == Qt::Key_Z && (key->modifiers() & Qt::ControlModifier) && m_dataManager) {
            // A key move still running is stored first, so that it is what gets undone.
            finishOperation();
            if (key->modifiers() & Qt::ShiftModifier)
                m_dataManager->executeRedo();
            else
                m_dataManager->executeUndo();
            selectionChanged();
            return true;
        }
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
            return true;
        default:
            return false;
        }
        moveSelected(delta);
        m_keyMoveTimer.start();
        return true;
    }
    default:
        return handleCommandEvent(watched, event);
    }
    return false;
}
