/*
 * Turns mouse, key and wheel events on the canvas into calls on the tool tip controller. The
 * constructor hangs the filter on both the scroll view and its viewport, and eventFilter asks
 * userBackgroundAt what lies under the pointer. Without a data manager, a current page or a
 * positive scale there is no hit, so the tip is only ever told to hide.
 */
#include "editor/view/BackgroundToolTipWatcher.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/view/BackgroundToolTipController.h"

#include <QMouseEvent>

BackgroundToolTipWatcher::BackgroundToolTipWatcher(PageScrollView* canvas, BackgroundToolTipController* toolTip,
                                                   QObject* parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_toolTip(toolTip)
{
    if (canvas) {
        canvas->viewport()->installEventFilter(this);
        canvas->installEventFilter(this);
    }
}

const void* BackgroundToolTipWatcher::userBackgroundAt(const QPointF& viewportPoint) const
{
    const auto page = m_dataManager ? m_dataManager->currentEditPageManager() : nullptr;
    const double scale = m_canvas ? m_canvas->scale() : 0;
    if (!page || scale <= 0)
        return nullptr;
    // Moves the point to the page's corner, then undoes the zoom: with the page at (100, 50) and a
    // scale of 0.5, viewport point (200, 150) becomes page point (200, 200).
    const QPointF point = (viewportPoint - m_canvas->pageRectInViewport().topLeft()) / scale;
    for (const auto& object : page->objectControllers())
        if (object->controlFrame().contains(point))
            return nullptr;
    for (SlotViewController* background : page->backgroundList())
        if (background->kObjType() == editkeys::kTypeUserImage && background->controlFrame().contains(point))
            return background;
    return nullptr;
}

bool BackgroundToolTipWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_toolTip || !m_canvas)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves count only from the viewport, whose coordinates userBackgroundAt expects. With a
        // button held the tip is left as the press put it.
        if (watched != m_canvas->viewport() || mouse->buttons() != Qt::NoButton)
            break;
        if (const void* background = userBackgroundAt(mouse->position()))
            m_toolTip->showToolTipAfterDelayed(background);
        else
            m_toolTip->hideToolTipWithFadeOut();
        break;
    }
    case QEvent::Leave:
        // Leaving the scroll view's own widget is ignored, as only the viewport is hit-tested.
        if (watched == m_canvas->viewport())
            m_toolTip->hideToolTipWithFadeOut();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        m_toolTip->hideToolTipImmediately();
        break;
    default:
        break;
    }
    return false;
}
