// The canvas overlay's editing commands: the clipboard and delete keys, select all, the
// context menu, the palette under the selection and drops of photos onto the page.
#include "editor/screen/EditTrackerOverlay.h"

#include "editor/model/EditDataKeys.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/PageObjectViewBase.h"
#include "editor/model/PageObjectPlacement.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/screen/EditContextMenuController.h"
#include "editor/screen/PageObjectOuterOperatorController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/widgets/EditOperatorPanelView.h"

#include "platform/undo/UndoManager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {


} // namespace

EditTrackerOverlay::~EditTrackerOverlay() = default;

// Ends any operation in progress before the page is looked up, so the command works on the page as
// that operation left it. The redraw and the selection update follow even when there is no page to
// run the command on.
void EditTrackerOverlay::runPageCommand(const std::function<void(EditPageManagerBase*)>& command)
{
    finishOperation();
    if (EditPageManagerBase* page = pageManager())
        command(page);
    m_canvas->redrawPage();
    selectionChanged();
}

void EditTrackerOverlay::addObjectFromInsertMode(const QPointF& start, const QPointF& end)
{
    // The tag is read before the add mode is finished, because that mode is what it describes. A
    // tag other than 0 also proves that m_dataManager is set, which the lambda below relies on.
    IEditViewBaseController* screen = m_dataManager ? m_dataManager->editViewBaseController() : nullptr;
    const int tag = screen ? screen->insertModeTag() : 0;
    // The mode ends whether or not an object could be made there.
    if (screen)
        screen->finishObjectAddMode();
    if (tag)
        runPageCommand([this, start, end, tag](EditPageManagerBase*) {
            m_dataManager->addObjectWithDragFromStart(start, end, tag);
        });
}

void EditTrackerOverlay::selectionChanged()
{
    m_canvas->viewport()->update();
    // With neither a palette nor a page there is nothing to hide, and going on would build the
    // palette for no use. Once it exists the method continues without a page too, so that the
    // palette is given a null object.
    if (!m_outerOperator && !pageManager())
        return;
    EditPageManagerBase* page = pageManager();
    PageObjectControllerBase* primary = page ? page->primaryObject() : nullptr;
    // Only an object the user may edit gets the palette, and a text box not while it is typed
    // in (the text palette takes that place).
    const bool typing = primary && primary->kObjType() == editkeys::kTypeTextBox && primary->isPageObjectEditing();
    const bool shows = primary && page->isObjectEditable(primary) && !typing;
    outerOperatorController()->showForObject(shows ? primary : nullptr);
    m_canvas->setKeyObject(keyObject());
}

// Builds the palette controller on first use and hands it the current data manager on each call,
// so a later change of m_dataManager reaches it. Its command callback runs back through
// selectionChanged(), which decides anew whether the palette shows.
PageObjectOuterOperatorController* EditTrackerOverlay::outerOperatorController()
{
    if (!m_outerOperator) {
        m_outerOperator = new PageObjectOuterOperatorController(m_canvas->viewport());
        m_outerOperator->setCommandDone([this] {
            m_canvas->redrawPage();
            selectionChanged();
        });
        // Page coordinates become viewport coordinates: add the page origin, scale, then shift by
        // the page's corner. With the origin at (10, 10), a box at (40, 20), scale 2 and the page
        // at (100, 50), the result starts at (200, 110). The bounds of the turned frame are used,
        // so the palette keeps to what is seen of a rotated object.
        m_outerOperator->setPlacement([this](const PageObjectControllerBase* object) {
            const QRectF page = m_canvas->pageRectInViewport();
            const QRectF box = PageObjectPlacement::rotatedBounds(object->controlFrame(), object->controlRotation());
            const double scale = m_canvas->scale();
            return QRectF(page.topLeft() + (pageOrigin() + box.topLeft()) * scale, box.size() * scale);
        });
    }
    m_outerOperator->setDataManager(m_dataManager);
    return m_outerOperator;
}

EditContextMenuController* EditTrackerOverlay::contextMenuController()
{
    if (!m_contextMenu) {
        m_contextMenu = new EditContextMenuController(this);
        m_contextMenu->setCommandDone([this] {
            m_canvas->redrawPage();
            selectionChanged();
        });
    }
    m_contextMenu->setDataManager(m_dataManager);
    return m_contextMenu;
}

// Returns true when the key is used up, even if it changed nothing. Page turning is tested before
// the editing flags, so it also works where neither text nor slots may be edited.
bool EditTrackerOverlay::handleCommandKey(QKeyEvent* key)
{
    EditPageManagerBase* page = pageManager();
    if (!page || !m_dataManager || m_isDragging)
        return false;
    // While a key move runs, shortcuts wait for it to end.
    const bool moving = m_keyMoveTimer.isActive();
    const bool control = !moving && (key->modifiers() & Qt::ControlModifier);
    // Left and right go to the neighbouring page while nothing takes arrow keys.
    if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && !moving && !page->acceptsArrowKey()) {
        const quint32 current = page->pageNumber();
        const bool left = key->key() == Qt::Key_Left;
        IEditViewBaseController* screen = m_dataManager->editViewBaseController();
        // Page numbers count from 0. With 5 pages, Right on page 4 fails the test 5 < 5, and Left
        // on page 0 is stopped before the unsigned number could wrap round. The key is still taken
        // at either end.
        if (screen && (left ? current > 0 : current + 1 < m_dataManager->previewCount())) {
            finishOperation();
            screen->showPreview(left ? current - 1 : current + 1);
        }
        return true;
    }
    const bool freeEditing = m_dataManager->textEditEnabled() || m_dataManager->slotEditEnabled();
    if (!freeEditing || moving)
        return false;
    // Control is not excluded, so Control with Delete deletes as well; with Shift or Alt the key
    // falls through.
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
        // With nothing to paste no command runs, so the operation in progress is not ended, yet
        // the shortcut still counts as handled.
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

// Prepares the selection and returns the menu without opening it, so that the mouse and the
// keyboard path can each place it themselves. Null means no menu, either because something else is
// going on or because the point lies off the page.
QMenu* EditTrackerOverlay::menuForPoint(const QPointF& viewportPoint)
{
    // Comes before pageManager() is read, so the hit test and the selection below use whichever
    // page is active afterwards.
    if (!m_isDragging && !m_keyMoveTimer.isActive())
        activatePageAt(viewportPoint);
    EditPageManagerBase* page = pageManager();
    IEditViewBaseController* screen = m_dataManager ? m_dataManager->editViewBaseController() : nullptr;
    if (!page || m_isDragging || m_keyMoveTimer.isActive() || m_mode != 0 || (screen && screen->insertModeTag()))
        return nullptr;
    const QPointF at = toPage(viewportPoint);
    int anchor = 0;
    PageObjectViewBase* view = hitTestToAnchor(at, &anchor);
    PageObjectControllerBase* hit = view ? view->controller() : nullptr;
    // Image slots and the photo background have a menu; it acts on the selection, which the
    // object under the pointer joins.
    auto* textBox = dynamic_cast<TextBoxViewController*>(hit);
    bool wantsMenu = hit && (hit->kObjType() == 16 || hit->kObjType() == 4);
    // An object already selected is left alone, which keeps a selection of several objects
    // together for the menu to act on.
    if (wantsMenu && !page->isPageObjectSelected(hit))
        page->selectObject(hit, false);
    // A text box decides itself, and clears the selection when it has no menu.
    if (textBox)
        wantsMenu = textBox->wantsContextMenu(QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    QMenu* menu = nullptr;
    if (wantsMenu) {
        menu = contextMenuController()->contextMenuWithObject(hit);
    } else {
        if (!textBox) {
            page->removeHoverFrame();
            page->unselectAllObjects();
        }
        // The page's size on screen is brought back to page units and the rectangle starts at
        // minus the origin, as hit points do. At scale 2, 400 by 300 pixels with origin (10, 10)
        // spans -10 to 190 across and -10 to 140 down. The lower bound on the scale prevents a
        // division by zero.
        const QSizeF size = m_canvas->pageRectInViewport().size() / std::max(m_canvas->scale(), 1e-9);
        if (QRectF(-pageOrigin(), size).contains(at))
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
        // The event is consumed even when no menu came up, so it goes no further.
        return true;
    }
    default: return false;
    }
}

// True only for a photo frame as primary object, with the keys on the canvas and slot editing
// switched off. Without a page the cast receives null and yields null, so the answer is false.
bool EditTrackerOverlay::validateFileMenuDelete() const
{
    EditPageManagerBase* page = pageManager();
    const auto* slot = dynamic_cast<const SlotViewController*>(page ? page->primaryObject() : nullptr);
    return slot && m_canvas->hasFocus() && m_dataManager && !m_dataManager->slotEditEnabled();
}

void EditTrackerOverlay::fileMenuDelete()
{
    // The condition is tested again here, since focus or selection may have changed after the menu
    // entry was last validated.
    if (!validateFileMenuDelete())
        return;
    runPageCommand([](EditPageManagerBase* p) { p->removeAllImagesFromSlot(); });
}
