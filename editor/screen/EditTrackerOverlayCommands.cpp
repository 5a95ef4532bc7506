// The canvas overlay's editing commands: the clipboard and delete keys, select all, the
// context menu, the palette under the selection and drops of photos onto the page.
#include "editor/screen/EditTrackerOverlay.h"

#include "controls/collection/GXDragPayload.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/PageObjectPlacement.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/screen/EditContextMenuController.h"
#include "editor/screen/PageObjectOuterOperatorController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/widgets/EditOperatorPanelView.h"

#include "platform/undo/UndoManager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The image files a drag carries: the application's payload, or files from the desktop.
QStringList droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (const auto payload = GXDragPayload::read(data)) {
        for (const QVariant& entry : payload->value(QStringLiteral("TypeInfoList")).toList())
            for (const QVariant& path : entry.toMap().value(QStringLiteral("Content")).toList())
                paths.append(path.toString());
    } else if (data && data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
    }
    return paths;
}

bool modalRunning()
{
    return QApplication::activeModalWidget() != nullptr;
}

// Only the project's own photos go into a slot: the settings file keeps file names of the
// project's photo folder, so a photo from elsewhere would be lost when the project reopens.
QStringList projectPhotos(const QStringList& paths, EditDataManagerBase* data)
{
    ProjectFileManager* files = data ? data->projectFileManager() : nullptr;
    if (!files)
        return {};
    const QString folder = QFileInfo(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage()).canonicalFilePath();
    QStringList inside;
    for (const QString& path : paths)
        if (!folder.isEmpty() && QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath() == folder)
            inside.append(path);
    return inside;
}

} // namespace

EditTrackerOverlay::~EditTrackerOverlay() = default;

void EditTrackerOverlay::runPageCommand(const std::function<void(EditPageManagerBase*)>& command)
{
    finishOperation();
    if (EditPageManagerBase* page = pageManager())
        command(page);
    selectionChanged();
}

void EditTrackerOverlay::selectionChanged()
{
    m_canvas->redrawPage();
    m_canvas->viewport()->update();
    if (!m_outerOperator && !pageManager())
        return;
    EditPageManagerBase* page = pageManager();
    PageObjectControllerBase* primary = page ? page->primaryObject() : nullptr;
    // Only an object the user may edit gets the palette.
    outerOperatorController()->showForObject(primary && page->isObjectEditable(primary) ? primary : nullptr);
}

PageObjectOuterOperatorController* EditTrackerOverlay::outerOperatorController()
{
    if (!m_outerOperator) {
        m_outerOperator = new PageObjectOuterOperatorController(m_canvas->viewport());
        m_outerOperator->setCommandDone([this] { selectionChanged(); });
        m_outerOperator->setPlacement([this](const PageObjectControllerBase* object) {
            const QRectF page = m_canvas->pageRectInViewport();
            const QRectF box = PageObjectPlacement::rotatedBounds(object->controlFrame(), object->controlRotation());
            const double scale = m_canvas->scale();
            return QRectF(page.topLeft() + box.topLeft() * scale, box.size() * scale);
        });
    }
    m_outerOperator->setDataManager(m_dataManager);
    return m_outerOperator;
}

EditContextMenuController* EditTrackerOverlay::contextMenuController()
{
    if (!m_contextMenu) {
        m_contextMenu = new EditContextMenuController(this);
        m_contextMenu->setCommandDone([this] { selectionChanged(); });
    }
    m_contextMenu->setDataManager(m_dataManager);
    return m_contextMenu;
}

bool EditTrackerOverlay::handleCommandKey(QKeyEvent* key)
{
    EditPageManagerBase* page = pageManager();
    if (!page || !m_dataManager || m_dragging)
        return false;
    // While a key move runs, shortcuts wait for it to end.
    const bool moving = m_keyMoveTimer.isActive();
    const bool control = !moving && (key->modifiers() & Qt::ControlModifier);
    // Left and right go to the neighbouring page while nothing takes arrow keys.
    if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && !moving && !page->acceptsArrowKey()) {
        const quint32 current = page->pageNumber();
        const bool left = key->key() == Qt::Key_Left;
        IEditViewBaseController* screen = m_dataManager->editViewBaseController();
        if (screen && (left ? current > 0 : current + 1 < m_dataManager->previewCount())) {
            finishOperation();
            screen->showPreview(left ? current - 1 : current + 1);
        }
        return true;
    }
    const bool freeEditing = m_dataManager->textEditEnabled() || m_dataManager->slotEditEnabled();
    if (!freeEditing || moving)
        return false;
    const bool plainDelete = (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)
        && !(key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
    if (plainDelete) {
        runPageCommand([](EditPageManagerBase* p) { p->deleteSelectedObjects(); });
        return true;
    }
    if (!control)
        return false;
    switch (key->key()) {
    case Qt::Key_X: runPageCommand([](EditPageManagerBase* p) { p->cutSelectedObjects(); }); return true;
    case Qt::Key_C: runPageCommand([](EditPageManagerBase* p) { p->copySelectedObjects(); }); return true;
    case Qt::Key_V:
        if (m_dataManager->pasteCount() > 0)
            runPageCommand([](EditPageManagerBase* p) { p->pasteObjects(); });
        return true;
    case Qt::Key_A:
        runPageCommand([](EditPageManagerBase* p) {
            p->unselectAllObjects();
            p->selectObjects(p->trackerObjectControllerWithZOrder(), true);
        });
        return true;
    default: return false;
    }
}

QMenu* EditTrackerOverlay::menuForPoint(const QPointF& viewportPoint)
{
    EditPageManagerBase* page = pageManager();
    IEditViewBaseController* screen = m_dataManager ? m_dataManager->editViewBaseController() : nullptr;
    if (!page || m_dragging || m_keyMoveTimer.isActive() || m_inserting || (screen && screen->insertModeTag()))
        return nullptr;
    const QPointF at = toPage(viewportPoint);
    PageObjectControllerBase* hit = objectAt(at);
    // Image slots and the photo background have a menu; it acts on the selection, which the
    // object under the pointer joins.
    const bool wantsMenu = hit && (hit->kObjType() == 16 || hit->kObjType() == 4);
    QMenu* menu = nullptr;
    if (wantsMenu) {
        if (!page->isPageObjectSelected(hit))
            page->selectObject(hit, false);
        menu = contextMenuController()->contextMenuWithObject(hit);
    } else {
        m_hoverID.clear();
        page->unselectAllObjects();
        const QSizeF size = m_canvas->pageRectInViewport().size() / std::max(m_canvas->scale(), 1e-9);
        if (QRectF(QPointF(), size).contains(at))
            menu = contextMenuController()->contextMenuWithObject(nullptr);
    }
    m_canvas->setFocus(Qt::PopupFocusReason);
    selectionChanged();
    return menu;
}

bool EditTrackerOverlay::handleCommandEvent(QObject* watched, QEvent* event)
{
    if (watched != m_canvas->viewport())
        return false;
    switch (event->type()) {
    case QEvent::ContextMenu: {
        auto* context = static_cast<QContextMenuEvent*>(event);
        if (QMenu* menu = menuForPoint(context->pos()))
            menu->popup(context->globalPos());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QPointF at = toPage(drag->position());
        auto* slot = dynamic_cast<SlotViewController*>(objectAt(at));
        const QSizeF size = m_canvas->pageRectInViewport().size() / std::max(m_canvas->scale(), 1e-9);
        const bool images = !projectPhotos(droppedPaths(drag->mimeData()), m_dataManager).isEmpty();
        // A photo goes into a slot; the bare page takes nothing; beside the page a drop is
        // harmless and accepted.
        const bool accept = !modalRunning() && images && (slot || !QRectF(QPointF(), size).contains(at));
        if (accept)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        m_canvas->setFocus(Qt::OtherFocusReason);
        if (modalRunning())
            return true;
        EditPageManagerBase* page = pageManager();
        auto* slot = dynamic_cast<SlotViewController*>(objectAt(toPage(drop->position())));
        if (!page || !slot) {
            drop->acceptProposedAction();
            return true;
        }
        for (const QString& path : projectPhotos(droppedPaths(drop->mimeData()), m_dataManager)) {
            if (!CommonEditHelper::isValidImageFile(path) || !slot->insertImage(path))
                continue;
            platform::UndoManager* undo = m_dataManager ? m_dataManager->undoManager() : nullptr;
            if (undo)
                undo->beginUndoGrouping();
            page->updatePageObjectInfo(slot);
            if (undo)
                undo->endUndoGrouping();
            break;
        }
        drop->acceptProposedAction();
        page->changeEnabledActionButton();
        selectionChanged();
        return true;
    }
    default: return false;
    }
}

bool EditTrackerOverlay::handleInsertEvent(QObject* watched, QEvent* event)
{
    if (watched != m_canvas->viewport() || !m_dataManager)
        return false;
    IEditViewBaseController* screen = m_dataManager->editViewBaseController();
    const int tag = screen ? screen->insertModeTag() : 0;
    if (!tag && !m_inserting)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        finishOperation();
        m_inserting = true;
        m_insertStart = m_insertEnd = toPage(mouse->position());
        return true;
    }
    case QEvent::MouseMove:
        if (!m_inserting)
            return false;
        m_insertEnd = toPage(static_cast<QMouseEvent*>(event)->position());
        m_canvas->viewport()->update();
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_inserting)
            return false;
        m_inserting = false;
        m_insertEnd = toPage(static_cast<QMouseEvent*>(event)->position());
        // Leaves the mode whether or not an object could be made there.
        if (screen)
            screen->finishObjectAddMode();
        if (tag)
            m_dataManager->addObjectWithDragFromStart(m_insertStart, m_insertEnd, tag);
        selectionChanged();
        return true;
    }
    default: return false;
    }
}

void EditTrackerOverlay::paintInsertPrediction(QPainter& painter) const
{
    if (!m_inserting)
        return;
    const QRectF page = m_canvas->pageRectInViewport();
    const double scale = m_canvas->scale();
    const QRectF band = QRectF(m_insertStart, m_insertEnd).normalized();
    const QRectF onScreen(page.topLeft() + band.topLeft() * scale, band.size() * scale);
    painter.save();
    painter.setOpacity(0.5);
    painter.setPen(QPen(QColor(90, 90, 90), 3));
    painter.drawRect(onScreen);
    painter.setPen(QPen(QColor(40, 120, 230), 1));
    painter.drawRect(onScreen);
    painter.restore();
}

bool EditTrackerOverlay::validateFileMenuDelete() const
{
    EditPageManagerBase* page = pageManager();
    const auto* slot = dynamic_cast<const SlotViewController*>(page ? page->primaryObject() : nullptr);
    return slot && m_canvas->hasFocus() && m_dataManager && !m_dataManager->slotEditEnabled();
}

void EditTrackerOverlay::fileMenuDelete()
{
    if (!validateFileMenuDelete())
        return;
    runPageCommand([](EditPageManagerBase* p) { p->removeAllImagesFromSlot(); });
}
