/*
 * Turns the canvas's key, mouse, drag and paint events into photo edits on the slots of a page.
 * Pointer positions go from viewport to sheet to page coordinates before slotAt() looks for a
 * slot. The slot being edited is remembered by ids and a background flag, not by pointer, and
 * editingSlot() finds it anew for each event. beginEditing() sets those ids and opens the palette;
 * endEditing() stores a pending key move, then clears them. A mouse trim is stored on release, an
 * arrow-key trim when the timer fires or editing ends.
 */
#include "editor/screen/SlotCanvasEvents.h"

#include "controls/collection/GXCollectionView.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectViewBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "editor/screen/SlotOperatorController.h"
#include "editor/view/EditViewBase.h"

#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

using namespace editkeys;

namespace {

// The press landed on the page's photo background, which has no object id of its own.
const QString kBackgroundPress = QStringLiteral("\x01background");

// The object's own outline, turned as it is drawn, holds the page point.
bool holds(const PageObjectControllerBase& object, const QPointF& pagePoint)
{
    // The view's own hit test is preferred; an object without a view is tested by its upright
    // frame rectangle.
    if (const PageObjectViewBase* view = object.controlView())
        return view->hitTest(pagePoint);
    return object.controlFrame().contains(pagePoint);
}

} // namespace

SlotCanvasEvents::SlotCanvasEvents(PageScrollView* canvas, EditTrackerOverlay* tracker, QObject* parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_tracker(tracker)
    , m_palette(new SlotOperatorController(canvas->viewport()))
{
    // The palette gets a lookup instead of a pointer, so it follows the edited slot when the page
    // changes or an undo removes the object.
    m_palette->setSlotResolver([this] { return editingSlot(); });
    m_palette->setRedraw([this] { redraw(); });
    canvas->viewport()->setAcceptDrops(true);
    canvas->viewport()->installEventFilter(this);
    // The keys: Return takes the selected photo frame into editing, the arrows then move the
    // photo in its frame (stored once they rest), Escape ends it.
    canvas->installEventFilter(this);
    // Each arrow press restarts this timer, so a held key leads to one store 400 ms after the last
    // move rather than one per repeat.
    m_trimRest.setSingleShot(true);
    m_trimRest.setInterval(400);
    connect(&m_trimRest, &QTimer::timeout, this, [this] { storeTrim(); });
}

void SlotCanvasEvents::storeTrim()
{
    m_trimRest.stop();
    SlotViewController* editing = editingSlot();
    // The flag is taken and cleared before the slot is checked, so a move whose slot has gone is
    // dropped and cannot be stored later for a different slot.
    if (!std::exchange(m_keyTrimmed, false) || !editing || !editing->editPageManager())
        return;
    if (editing->synchronizesOtherSlots())
        editing->editPageManager()->updateAllObjects();
    else
        editing->editPageManager()->updatePageObjectInfo(editing);
}

bool SlotCanvasEvents::keyPressed(QKeyEvent* key)
{
    // Shift is let through because it selects the larger step below.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    SlotViewController* editing = editingSlot();
    if (!editing) {
        auto* slot = m_tracker ? dynamic_cast<SlotViewController*>(m_tracker->keyObject()) : nullptr;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && slot && !slot->isEmpty()
            && slot->kObjType() == kTypeImageSlot) {
            beginEditing(slot);
            redraw();
            return true;
        }
        return false;
    }
    // The step is a distance on screen converted to page units: at scale 2 an arrow moves the
    // photo 0.5 units, which is one viewport pixel, and with Shift 5 units. The lower bound on the
    // scale prevents a division by zero.
    const double step = (key->modifiers() & Qt::ShiftModifier ? 10.0 : 1.0) / std::max(m_canvas->scale(), 1e-9);
    QPointF delta;
    switch (key->key()) {
    case Qt::Key_Escape:
        storeTrim();
        endEditing();
        // From a control of the photo palette too: the keys go back to the frame.
        m_canvas->setFocus(Qt::OtherFocusReason);
        if (m_tracker)
            m_tracker->selectionChanged();
        redraw();
        return true;
    case Qt::Key_Left: delta = { -step, 0 }; break;
    case Qt::Key_Right: delta = { step, 0 }; break;
    case Qt::Key_Up: delta = { 0, -step }; break;
    case Qt::Key_Down: delta = { 0, step }; break;
    default: return false;
    }
    // The photo moves at once, but its record is written only by storeTrim(), which relies on this
    // flag to know there is something to save.
    editing->trimSlotImage(delta);
    m_keyTrimmed = true;
    m_trimRest.start();
    redraw();
    return true;
}

SlotCanvasEvents::~SlotCanvasEvents() = default;

EditPageManagerBase* SlotCanvasEvents::sheetManager() const
{
    return m_dataManager ? m_dataManager->currentEditPageManager().get() : nullptr;
}

EditPageManagerBase* SlotCanvasEvents::pageManager() const
{
    EditPageManagerBase* sheet = sheetManager();
    return sheet ? sheet->objectPageManager() : nullptr;
}

QPointF SlotCanvasEvents::toSheet(const QPointF& viewportPoint) const
{
    const double scale = m_canvas->scale();
    // With the page's corner at (100, 50) and scale 2, viewport point (300, 250) becomes sheet
    // point (100, 100). A scale of zero or less gives (0, 0).
    return scale > 0 ? (viewportPoint - m_canvas->pageRectInViewport().topLeft()) / scale : QPointF();
}

QPointF SlotCanvasEvents::toPage(const QPointF& viewportPoint) const
{
    EditPageManagerBase* sheet = sheetManager();
    // Measured from the page whose objects are edited: if that page starts at (500, 0) on the
    // sheet, sheet point (620, 40) becomes (120, 40). A point over the facing page therefore falls
    // outside this page's range.
    return toSheet(viewportPoint) - (sheet ? sheet->objectPageOrigin(sheet->objectPageManager()) : QPointF());
}

QRectF SlotCanvasEvents::slotRectInViewport(const SlotViewController* slot) const
{
    EditPageManagerBase* sheet = sheetManager();
    const QPointF origin = sheet ? sheet->objectPageOrigin(slot->editPageManager()) : QPointF();
    const QRectF frame = slot->controlFrame();
    const double scale = m_canvas->scale();
    // The reverse of toSheet(), but starting from the slot's own page, so it holds for a slot on
    // either page of the sheet.
    return QRectF(m_canvas->pageRectInViewport().topLeft() + (origin + frame.topLeft()) * scale, frame.size() * scale);
}

SlotViewController* SlotCanvasEvents::slotAt(const QPointF& viewportPoint) const
{
    // The page of the sheet under the point, whichever is edited.
    EditPageManagerBase* sheet = sheetManager();
    const QPointF sheetPoint = toSheet(viewportPoint);
    EditPageManagerBase* page = sheet ? sheet->objectPageManagerAt(sheetPoint) : nullptr;
    if (!page)
        return nullptr;
    const QPointF at = sheetPoint - sheet->objectPageOrigin(page);
    const auto& objects = page->objectControllers();
    // Objects are searched from the last to the first, and the first hit ends the search. If that
    // object is not a slot the cast gives null, so a text or shape lying over a photo hides the
    // photo from clicks and drops.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (holds(**it, at))
            return dynamic_cast<SlotViewController*>(it->get());
    // Backgrounds are tried only when no object holds the point, and only photo backgrounds count.
    for (SlotViewController* background : page->backgroundList())
        if (background->kObjType() == kTypeUserImage && holds(*background, at))
            return background;
    return nullptr;
}

SlotViewController* SlotCanvasEvents::editingSlot() const
{
    EditPageManagerBase* page = pageManager();
    // Ids are compared within one page, so showing another page makes the lookup return null even
    // though the editing ids are still set.
    if (!page || page->pageID() != m_editingPage)
        return nullptr;
    if (m_editingBackground) {
        // A background is found by its type, not by id. An emptied one no longer counts as being
        // edited.
        for (SlotViewController* background : page->backgroundList())
            if (background->kObjType() == kTypeUserImage && !background->isEmpty())
                return background;
        return nullptr;
    }
    if (m_editingID.isEmpty())
        return nullptr;
    for (const auto& object : page->objectControllers())
        if (object->controlID() == m_editingID)
            return dynamic_cast<SlotViewController*>(object.get());
    return nullptr;
}

void SlotCanvasEvents::beginEditing(SlotViewController* slot)
{
    // The previous slot is closed while the ids still lead to it. This happens before the new slot
    // is checked, so a call with null or an empty slot also ends the current editing.
    endEditing();
    if (!slot || slot->isEmpty() || (slot->kObjType() != kTypeImageSlot && slot->kObjType() != kTypeUserImage))
        return;
    // These three fields must be set before the palette is called, because preparation() and
    // showBeside() get their slot through editingSlot().
    m_editingBackground = slot->kObjType() == kTypeUserImage;
    m_editingID = slot->controlID();
    m_editingPage = slot->editPageManager() ? slot->editPageManager()->pageID() : slot->pageID();
    slot->setPageObjectEditing(true);
    // preparation() sizes the panel and showBeside() places it using that size, so the order
    // matters.
    m_palette->preparation(slot->dZoomSlider());
    m_palette->showBeside(slotRectInViewport(slot));
    m_canvas->viewport()->setCursor(Qt::OpenHandCursor);
}

void SlotCanvasEvents::endEditing()
{
    // Stores first: storeTrim() and the lookup below both need the ids that are cleared further
    // down.
    storeTrim();
    if (SlotViewController* slot = editingSlot())
        slot->setPageObjectEditing(false);
    m_editingID.clear();
    m_editingPage.clear();
    m_editingBackground = false;
    m_palette->hide();
    m_canvas->viewport()->unsetCursor();
}

void SlotCanvasEvents::redraw()
{
    m_canvas->redrawPage();
    m_canvas->viewport()->update();
}

QString SlotCanvasEvents::photoOfDrop(const QMimeData* data, QObject* source, bool copyFiles) const
{
    if (!data)
        return {};
    if (data->hasFormat(PictureThumbnailListViewController::kSlotImagePasteboardType)) {
        // The list answers with its first selected material: no name from the drag is called.
        if (auto* grid = qobject_cast<GXCollectionView*>(source))
            return grid->collectionViewDidDragAndDrop({}).toString();
        return {};
    }
    QStringList files;
    for (const QString& path : PictureThumbnailListViewController::droppedPaths(data))
        if (CommonEditHelper::isValidDropFile(path))
            files.append(path);
    if (files.isEmpty())
        return {};
    // While the drag is only hovering, the path just tells that an acceptable photo is carried;
    // nothing is copied into the project until the drop.
    if (!copyFiles)
        return files.front();
    EditViewBase* view = m_dataManager ? m_dataManager->editView() : nullptr;
    QStringList copies;
    // Of several files only the first acceptable one is used, and the slot receives the path of
    // the project's copy, not of the dropped file.
    if (!view || view->addImagesToWorkshop({ files.front() }, &copies) != 0 || copies.isEmpty())
        return {};
    return copies.front();
}

bool SlotCanvasEvents::dropPhoto(SlotViewController* slot, const QString& path)
{
    // The insertion stands last because it changes the slot; the cheaper conditions must hold
    // before it runs.
    if (!slot || path.isEmpty() || !m_dataManager || !slot->insertImageIfAllowed(path))
        return false;
    m_dataManager->updatePageObjectsInfo({ slot });
    m_dataManager->refleshImageUsingMark();
    redraw();
    return true;
}

bool SlotCanvasEvents::eventFilter(QObject* watched, QEvent* event)
{
    // Keys and focus changes arrive at the canvas itself, while painting, mouse and drag events
    // arrive at its viewport, hence the two watched objects.
    if (watched == m_canvas) {
        if (event->type() == QEvent::KeyPress)
            return keyPressed(static_cast<QKeyEvent*>(event));
        // Focus leaving the canvas stores a key move at once instead of waiting for the timer.
        if (event->type() == QEvent::FocusOut)
            storeTrim();
        return false;
    }
    if (watched != m_canvas->viewport())
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        // Another page shown, or the slot gone with an undo: the palette has nothing to serve.
        if (m_palette->isShown() && !editingSlot())
            endEditing();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const bool carriesPhoto = !photoOfDrop(drag->mimeData(), drag->source(), false).isEmpty();
        SlotViewController* slot = carriesPhoto ? slotAt(drag->position()) : nullptr;
        const bool takesPhoto = slot && slot->kObjType() != kTypeTemplatePattern && slot->kObjType() != kTypeSolidColor
            && slot->kObjType() != kTypeNoBackground;
        if (takesPhoto) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else if (event->type() == QEvent::DragEnter && carriesPhoto) {
            // A photo entering over the margin or the paper between frames: accepted so that
            // the moves over the page keep coming (Qt sends none after a refused entry); the
            // drop itself is refused until the pointer is over a frame.
            drag->accept();
        } else {
            drag->ignore();
        }
        // Drag events are consumed in both outcomes, so the canvas's own handling does not
        // override the answer given here.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        SlotViewController* slot = slotAt(drop->position());
        // The slot is looked up first, so that a file dropped beside the frames is not copied into
        // the project.
        const QString photo = slot ? photoOfDrop(drop->mimeData(), drop->source(), true) : QString();
        if (dropPhoto(slot, photo)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        SlotViewController* hit = slotAt(mouse->position());
        SlotViewController* editing = editingSlot();
        // Consuming the press keeps the tracker from moving the frame: from here until release,
        // the drag moves the photo inside it.
        if (editing && hit == editing) {
            m_trimming = true;
            m_trimMoved = false;
            m_lastPage = toPage(mouse->position());
            m_canvas->viewport()->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (editing)
            endEditing();
        // A click on the selected photo slot, or on the page's photo background, begins editing
        // once the button comes up.
        const bool selected = hit && m_tracker && m_tracker->selectedObject() == hit;
        const bool background = hit && hit->kObjType() == kTypeUserImage && !hit->isEmpty();
        // This filter runs before the tracker, so the selection checked here is the one from
        // before the press. The first click on a photo slot therefore only selects it, and the
        // next one can begin editing.
        m_pressedID = background ? kBackgroundPress
            : selected && !hit->isEmpty() && hit->kObjType() == kTypeImageSlot ? hit->controlID()
                                                                               : QString();
        m_pressAt = mouse->position();
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_trimming)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        SlotViewController* editing = editingSlot();
        // If the slot vanishes during the drag, the moves are still consumed until the button
        // comes up.
        if (!editing)
            return true;
        const QPointF at = toPage(mouse->position());
        if (holds(*editing, at)) {
            editing->trimSlotImage(at - m_lastPage);
            m_trimMoved = true;
            m_canvas->viewport()->setCursor(Qt::ClosedHandCursor);
            redraw();
        } else {
            SlotViewController* over = slotAt(mouse->position());
            const bool inside = m_canvas->viewport()->rect().contains(mouse->position().toPoint());
            // The cursor announces what a release would do: exchange over an image slot, nothing
            // elsewhere in the viewport, removal outside it.
            m_canvas->viewport()->setCursor(over && over->kObjType() == kTypeImageSlot ? Qt::DragMoveCursor
                                            : inside                                    ? Qt::ArrowCursor
                                                                                        : Qt::ForbiddenCursor);
        }
        // Updated outside the slot as well, so the photo does not jump by the whole detour when
        // the pointer comes back.
        m_lastPage = at;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (!m_trimming) {
            const QString pressed = std::exchange(m_pressedID, QString());
            // Under 4 pixels of horizontal plus vertical travel counts as a click: 2 right and 1
            // down (3) begins editing, 2 and 2 (4) is a drag.
            if (!pressed.isEmpty() && (mouse->position() - m_pressAt).manhattanLength() < 4) {
                SlotViewController* hit = slotAt(mouse->position());
                const bool background = hit && hit->kObjType() == kTypeUserImage;
                // The release has to land on the slot that was pressed; a background is matched
                // through the marker string.
                if (hit && (background ? pressed == kBackgroundPress : hit->controlID() == pressed))
                    beginEditing(hit);
            }
            return false;
        }
        // Cleared before the early returns, so a vanished slot cannot leave the filter stuck in a
        // drag.
        m_trimming = false;
        SlotViewController* editing = editingSlot();
        if (!editing)
            return true;
        const QPointF at = toPage(mouse->position());
        const bool inside = m_canvas->viewport()->rect().contains(mouse->position().toPoint());
        SlotViewController* over = inside ? slotAt(mouse->position()) : nullptr;
        if (holds(*editing, at)) {
            // A press and release without movement changes nothing and so writes no record.
            if (m_trimMoved && editing->editPageManager()) {
                if (editing->synchronizesOtherSlots())
                    editing->editPageManager()->updateAllObjects();
                else
                    editing->editPageManager()->updatePageObjectInfo(editing);
            }
            m_canvas->viewport()->setCursor(Qt::OpenHandCursor);
            return true;
        }
        if (over && over != editing && over->kObjType() == kTypeImageSlot) {
            SlotViewController* source = editing;
            endEditing();
            source->exchangeImageWith(over);
            m_dataManager->refleshImageUsingMark();
        } else if (!inside) {
            SlotViewController* source = editing;
            // Editing ends before the photo is taken out: editingSlot() skips an empty background,
            // so afterwards its editing state could no longer be switched off.
            endEditing();
            source->removeImageFromSlot();
        } else {
            m_canvas->viewport()->setCursor(Qt::OpenHandCursor);
        }
        redraw();
        return true;
    }
    default:
        return false;
    }
}
