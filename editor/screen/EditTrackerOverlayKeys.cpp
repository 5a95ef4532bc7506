// The page by keyboard alone. Tab walks the page as a person reads it: the page itself, then
// each object from the top left (an object the user may edit is selected, any other one framed),
// each followed by the controls of the palettes it shows; past the last object, or back before
// the page, the keys leave the canvas. Return takes the object the keys are on into its editing
// (a text box into typing, a photo frame into its photo palette), Escape brings them back, and
// the menu key opens the object's menu where it stands. In insert mode Return places the new
// object in the middle of the page shown.
#include "editor/screen/EditTrackerOverlay.h"

#include "common/ui/AccessibleItems.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/model/PageObjectPlacement.h"
#include "editor/model/PageObjectViewBase.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/objects/TextInputView.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/PrintPreview.h"
#include "editor/screen/PageScrollView.h"

#include <QApplication>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

bool isTextBox(const PageObjectControllerBase* object)
{
    return object && object->kObjType() == editkeys::kTypeTextBox;
}

bool isSlot(const PageObjectControllerBase* object)
{
    return object && object->kObjType() == editkeys::kTypeImageSlot;
}

// The widget the keys go to when a Tab lands on `widget` (its focus proxy, followed down).
QWidget* keyTarget(QWidget* widget)
{
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

} // namespace

QList<PageObjectControllerBase*> EditTrackerOverlay::keyStops() const
{
    QList<PageObjectControllerBase*> stops;
    EditPageManagerBase* page = pageManager();
    if (!page)
        return stops;
    for (PageObjectControllerBase* object : page->pageObjectsBackToFront()) {
        // What a click reaches: objects the user may edit, and every photo frame and text box.
        if (page->isObjectEditable(object) || isSlot(object) || isTextBox(object))
            stops.append(object);
    }
    // In reading order: by the top of the frame as it is turned, then from the left.
    std::stable_sort(stops.begin(), stops.end(), [](const PageObjectControllerBase* a, const PageObjectControllerBase* b) {
        const QRectF ra = PageObjectPlacement::rotatedBounds(a->controlFrame(), a->controlRotation());
        const QRectF rb = PageObjectPlacement::rotatedBounds(b->controlFrame(), b->controlRotation());
        if (std::abs(ra.top() - rb.top()) > 2)
            return ra.top() < rb.top();
        return ra.left() < rb.left();
    });
    return stops;
}

PageObjectControllerBase* EditTrackerOverlay::keyObject() const
{
    EditPageManagerBase* page = pageManager();
    if (!page)
        return nullptr;
    if (PageObjectControllerBase* primary = page->primaryObject())
        return primary;
    const QList<PageObjectControllerBase*> objects = page->pageObjectsBackToFront();
    return objects.contains(m_keyObject) ? m_keyObject : nullptr;
}

void EditTrackerOverlay::moveKeysTo(PageObjectControllerBase* object)
{
    EditPageManagerBase* page = pageManager();
    if (!page)
        return;
    finishOperation();
    if (onKeysLeaveObject)
        onKeysLeaveObject();
    if (PageObjectControllerBase* primary = page->primaryObject(); primary && primary->isPageObjectEditing())
        primary->setPageObjectEditing(false);
    page->unselectAllObjects();
    page->removeHoverFrame();
    m_keyObject = object;
    if (object) {
        if (page->isObjectEditable(object))
            page->selectObject(object, false);
        else if (PageObjectViewBase* view = object->controlView())
            page->setHoverFrame(view);
    }
    m_canvas->setKeyObject(object);
    selectionChanged();
    m_canvas->redrawPage();
    m_canvas->viewport()->update();
    // Screen readers follow the keys from object to object.
    const QList<AccessibleItem> items = m_canvas->accessibleItems();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).focused)
            notifyAccessibleItemFocus(m_canvas, i);
    }
}

QList<QWidget*> EditTrackerOverlay::paletteControls() const
{
    struct Control {
        QWidget* widget;
        QRect panel;
        QPoint at;
    };
    QList<Control> found;
    QWidget* viewport = m_canvas->viewport();
    for (QWidget* widget : viewport->findChildren<QWidget*>()) {
        if (widget->focusProxy() || !(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(viewport)
            || !widget->isEnabled() || !widget->window()->isActiveWindow())
            continue;
        // The palette it belongs to: the child of the viewport it lies in.
        QWidget* panel = widget;
        while (panel->parentWidget() && panel->parentWidget() != viewport)
            panel = panel->parentWidget();
        // The text being typed comes first, before its palette.
        const QRect place = dynamic_cast<TextInputView*>(widget) ? QRect(-1, -1, 0, 0) : panel->geometry();
        found.append({ widget, place, widget->mapTo(viewport, QPoint()) });
    }
    std::stable_sort(found.begin(), found.end(), [](const Control& a, const Control& b) {
        if (a.panel.topLeft() != b.panel.topLeft())
            return a.panel.top() != b.panel.top() ? a.panel.top() < b.panel.top() : a.panel.left() < b.panel.left();
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QList<QWidget*> controls;
    for (const Control& c : found)
        controls.append(c.widget);
    return controls;
}

void EditTrackerOverlay::leaveCanvas(bool forward)
{
    // The next widget of the window's Tab chain outside the canvas and its palettes.
    QWidget* w = m_canvas;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == m_canvas)
            return;
        if (m_canvas->isAncestorOf(w) || w->window() != m_canvas->window() || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) && w->isEnabled()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void EditTrackerOverlay::enterByTab(bool forward)
{
    EditPageManagerBase* page = pageManager();
    if (!page || !m_canvas->hasFocus() || m_isDragging || m_mode != 0)
        return;
    const QScopedValueRollback inside(m_tabbingInside, true);
    if (forward) {
        moveKeysTo(nullptr);
        return;
    }
    const QList<PageObjectControllerBase*> stops = keyStops();
    if (stops.isEmpty())
        return;
    moveKeysTo(stops.back());
    if (const QList<QWidget*> controls = paletteControls(); !controls.isEmpty())
        keyTarget(controls.back())->setFocus(Qt::BacktabFocusReason);
}

void EditTrackerOverlay::openKeyMenu()
{
    const QPoint at = keyMenuPoint();
    if (QMenu* menu = menuForPoint(at))
        menu->popup(m_canvas->viewport()->mapToGlobal(at));
}

bool EditTrackerOverlay::tabOnPage(bool forward)
{
    EditPageManagerBase* page = pageManager();
    if (!page || m_isDragging || m_mode != 0)
        return false;
    const QScopedValueRollback inside(m_tabbingInside, true);
    finishOperation();
    const QList<PageObjectControllerBase*> stops = keyStops();
    QWidget* focus = QApplication::focusWidget();
    const bool onCanvas = focus == m_canvas;
    const bool onPalette = focus && m_canvas->viewport()->isAncestorOf(focus);
    if (!onCanvas && !onPalette)
        return false;
    PageObjectControllerBase* at = keyObject();
    const qsizetype index = stops.indexOf(at);
    const auto toObject = [&](qsizetype i, bool lastControl) {
        moveKeysTo(stops.at(i));
        m_canvas->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        const QList<QWidget*> controls = paletteControls();
        if (lastControl && !controls.isEmpty())
            keyTarget(controls.back())->setFocus(Qt::BacktabFocusReason);
    };
    if (onPalette) {
        const QList<QWidget*> controls = paletteControls();
        const qsizetype c = controls.indexOf(focus);
        if (c >= 0 && (forward ? c + 1 < controls.size() : c > 0)) {
            keyTarget(controls.at(forward ? c + 1 : c - 1))->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        if (!forward) {
            // Back from the first control: to the object it serves.
            if (PageObjectControllerBase* primary = page->primaryObject(); primary && primary->isPageObjectEditing()) {
                if (isTextBox(primary)) {
                    static_cast<TextBoxViewController*>(primary)->endTextBoxEditing();
                    page->selectObject(primary, false);
                } else if (onKeysLeaveObject) {
                    onKeysLeaveObject();
                }
            }
            m_canvas->setFocus(Qt::BacktabFocusReason);
            selectionChanged();
            return true;
        }
        if (index >= 0 && index + 1 < stops.size()) {
            toObject(index + 1, false);
            return true;
        }
        leaveCanvas(true);
        return true;
    }
    if (forward) {
        if (index < 0) {
            if (stops.isEmpty())
                return false;
            toObject(0, false);
            return true;
        }
        if (const QList<QWidget*> controls = paletteControls(); !controls.isEmpty()) {
            keyTarget(controls.front())->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (index + 1 < stops.size()) {
            toObject(index + 1, false);
            return true;
        }
        leaveCanvas(true);
        return true;
    }
    // Back: from an object to the one before it (through its palette), from the first to the
    // page itself, from the page out.
    if (index < 0) {
        leaveCanvas(false);
        return true;
    }
    if (index == 0) {
        moveKeysTo(nullptr);
        return true;
    }
    toObject(index - 1, true);
    return true;
}

bool EditTrackerOverlay::handleKeyboardOnly(QKeyEvent* key)
{
    EditPageManagerBase* page = pageManager();
    if (!page || m_isDragging)
        return false;
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    IEditViewBaseController* screen = m_dataManager ? m_dataManager->editViewBaseController() : nullptr;
    if (m_mode == 1 && plain) {
        if (key->key() == Qt::Key_Escape) {
            if (screen)
                screen->finishObjectAddMode();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The new object in the middle of the page, a third of its width wide and an eighth
            // of its height high, as a drag of that size would draw it.
            const QSizeF size = page->printPreview() ? page->printPreview()->size() : QSizeF();
            if (size.isEmpty())
                return true;
            const QPointF middle(size.width() / 2, size.height() / 2);
            const QPointF half(size.width() / 6, size.height() / 16);
            addObjectFromInsertMode(middle - half - pageOrigin(), middle + half - pageOrigin());
            return true;
        }
        return false;
    }
    PageObjectControllerBase* at = keyObject();
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && isTextBox(at)
        && !at->isPageObjectEditing()) {
        at->setPageObjectEditing(true);
        selectionChanged();
        return true;
    }
    if (plain && key->key() == Qt::Key_Escape && at && !page->primaryObject()) {
        // A framed object the keys are on: back to the page itself.
        moveKeysTo(nullptr);
        return true;
    }
    return false;
}

bool EditTrackerOverlay::handlePaletteEscape()
{
    const QScopedValueRollback inside(m_tabbingInside, true);
    EditPageManagerBase* page = pageManager();
    QWidget* focus = QApplication::focusWidget();
    if (!page || !focus || !m_canvas->viewport()->isAncestorOf(focus))
        return false;
    // Escape in a palette or in the text being typed: the keys go back to the object, still
    // selected, its typing ended.
    PageObjectControllerBase* primary = page->primaryObject();
    if (isTextBox(primary) && primary->isPageObjectEditing()) {
        static_cast<TextBoxViewController*>(primary)->endTextBoxEditing();
        page->selectObject(primary, false);
    } else if (primary && primary->isPageObjectEditing() && onKeysLeaveObject) {
        onKeysLeaveObject();
    }
    m_canvas->setFocus(Qt::OtherFocusReason);
    selectionChanged();
    m_canvas->viewport()->update();
    return true;
}

QPoint EditTrackerOverlay::keyMenuPoint() const
{
    // The middle of the object the keys are on, else of the page.
    if (PageObjectControllerBase* object = keyObject()) {
        const QRectF box = PageObjectPlacement::rotatedBounds(object->controlFrame(), object->controlRotation());
        const QPointF page = m_canvas->pageRectInViewport().topLeft();
        return (page + (pageOrigin() + box.center()) * m_canvas->scale()).toPoint();
    }
    return m_canvas->pageRectInViewport().center().toPoint();
}
