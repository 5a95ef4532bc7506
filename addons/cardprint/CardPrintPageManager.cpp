/*
 * Presents two project pages as one sheet by giving each page a half manager and forwarding work
 * to both. createPage builds the halves from IDs, number and orientation set beforehand; arranging
 * then fills them, and drawPage paints each at its own offset. One half is active at a time, and
 * objectPageManager hands it to code that edits objects. When the object under edit changes, a
 * half calls the sheet's relocateOrderList, which updates what is raised in both halves and has
 * the view redraw.
 */
#include "addons/cardprint/CardPrintPageManager.h"

#include "addons/cardprint/CardPrintDataManager.h"
#include "addons/cardprint/CardPrintHalfPageManager.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/model/PageObjectControllerBase.h"
#include "platform/core/ClassRegistry.h"

#include <QPainter>

LUMENO_REGISTER_CLASS(CardPrintPageManager, EditPageManagerBase)

QPair<QRectF, QRectF> CardPrintPageManager::halves(const QSizeF& size, bool landscape)
{
    const double w = size.width(), h = size.height();
    // Landscape cuts the width and portrait the height: 200 x 300 points in portrait gives two
    // halves of 200 x 150, the second starting at y = 150.
    if (landscape)
        return { QRectF(0, 0, w / 2, h), QRectF(w / 2, 0, w / 2, h) };
    return { QRectF(0, 0, w, h / 2), QRectF(0, h / 2, w, h / 2) };
}

QStringList CardPrintPageManager::pageList() const
{
    QStringList pages;
    for (const QString& id : { pageID(), m_secondPageID })
        if (!id.isEmpty())
            pages.append(id);
    return pages;
}

void CardPrintPageManager::createPage(const QRectF& rect, int pageState)
{
    EditPageManagerBase::createPage(rect, pageState);
    // The frames are in sheet coordinates starting at (0, 0); an offset in rect is not carried
    // into them. Each half is then created with a rectangle at its own origin, and only drawing
    // and objectPageOrigin bring the offset back.
    const auto [first, second] = halves(rect.size(), m_landscape);
    m_halfFrames[0] = first;
    m_halfFrames[1] = second;
    const QString ids[2] = { pageID(), m_secondPageID };
    for (int i = 0; i < 2; ++i) {
        // The half keeps a plain pointer to this sheet while the sheet owns the half, so a half
        // must not be used after its sheet is gone.
        auto half = std::make_shared<CardPrintHalfPageManager>(this);
        half->setDataManager(dataManager());
        half->setPageID(ids[i]);
        // Redraws and thumbnails of a half go to the sheet.
        half->setPageNumber(pageNumber());
        half->createPage(QRectF(QPointF(), m_halfFrames[i].size()), pageState);
        m_halfPages[i] = std::move(half);
    }
    // New halves have nothing arranged yet, so the next drawing must arrange again. A caller that
    // wants another active half sets it after this method.
    m_arranged = false;
    m_activeHalf = 0;
}

void CardPrintPageManager::arrangeBackground()
{
    for (const auto& half : m_halfPages)
        if (half)
            half->arrangeBackground();
}

void CardPrintPageManager::arrangeLayout()
{
    for (const auto& half : m_halfPages)
        if (half)
            half->arrangeLayout();
    m_arranged = true;
}

void CardPrintPageManager::drawPage(QPainter& painter, qreal deviceScale)
{
    // Covers drawing before arrangeLayout has run since createPage.
    if (!m_arranged)
        arrangeObjects();
    for (int i = 0; i < 2; ++i) {
        if (!m_halfPages[i])
            continue;
        // Saving and restoring for each half keeps the first half's offset and clip from adding to
        // the second's.
        painter.save();
        painter.translate(m_halfFrames[i].topLeft());
        // Set after the translation, so the rectangle is in the half's coordinates. Intersecting
        // keeps whatever clip the caller already had.
        painter.setClipRect(QRectF(QPointF(), m_halfFrames[i].size()), Qt::IntersectClip);
        m_halfPages[i]->drawPage(painter, deviceScale);
        painter.restore();
    }
}

EditPageManagerBase* CardPrintPageManager::objectPageManager()
{
    EditPageManagerBase* active = m_halfPages[m_activeHalf].get();
    // Before createPage there are no halves, and the sheet stands in for them.
    return active ? active : this;
}

EditPageManagerBase* CardPrintPageManager::objectPageManagerAt(const QPointF& sheetPoint)
{
    // QRectF::contains counts the edges as inside, so a point on the fold lies in both frames and
    // the first half wins: (100, 150) on a 200 x 300 portrait sheet is the first page's.
    for (int i = 0; i < 2; ++i)
        if (m_halfPages[i] && m_halfFrames[i].contains(sheetPoint))
            return m_halfPages[i].get();
    return nullptr;
}

void CardPrintPageManager::setObjectPageManager(EditPageManagerBase* page)
{
    // A null page or one that is not a half of this sheet changes nothing. The choice is recorded
    // in the data manager only while editing, so sheets built for thumbnails leave the remembered
    // half alone.
    for (int i = 0; i < 2; ++i)
        if (page && m_halfPages[i].get() == page) {
            m_activeHalf = i;
            if (auto* data = dynamic_cast<CardPrintDataManager*>(dataManager()); data && pageState() == kStateEditing)
                data->setEditedHalf(pageNumber(), i);
        }
}

QPointF CardPrintPageManager::objectPageOrigin(const EditPageManagerBase* page) const
{
    for (int i = 0; i < 2; ++i)
        if (page && m_halfPages[i].get() == page)
            return m_halfFrames[i].topLeft();
    // The same answer as for the first half: a page that is not on this sheet has no offset.
    return {};
}

void CardPrintPageManager::deselectAllObjects()
{
    for (const auto& half : m_halfPages)
        if (half)
            half->unselectAllObjects();
}

void CardPrintPageManager::refleshObjects(const QStringList& objectIds)
{
    for (const auto& half : m_halfPages)
        if (half)
            half->refleshObjects(objectIds);
}

void CardPrintPageManager::relocateOrderList()
{
    // Putting an object back ends its editing, which comes here again.
    if (std::exchange(m_relocating, true))
        return;
    for (const auto& half : m_halfPages)
        if (half)
            relocateOrderList(half.get());
    m_relocating = false;
    // A sheet that is not the current one, such as a thumbnail's, updates its halves without
    // asking the view for a redraw.
    if (EditDataManagerBase* data = dataManager(); data && data->editViewBaseController()
        && data->currentPageManager().get() == this)
        data->editViewBaseController()->redrawPageView(pageNumber());
}

void CardPrintPageManager::relocateOrderList(EditPageManagerBase* half)
{
    using namespace editkeys;
    PageObjectControllerBase* selected = half->primaryObject();
    // Only an image slot or a text box under edit is raised. Any other selection makes the target
    // null, which at the end clears the half's modifying controller.
    const bool raisable = selected && selected->isPageObjectEditing()
        && (selected->kObjType() == kTypeImageSlot || selected->kObjType() == kTypeTextBox);
    PageObjectControllerBase* target = raisable ? selected : nullptr;
    PageObjectControllerBase* raised = half->modifyingController();
    if (raised == target)
        return;
    // The object put back leaves its editing.
    if (raised && raised->isPageObjectEditing())
        raised->setPageObjectEditing(false);
    half->setModifyingController(target);
}
