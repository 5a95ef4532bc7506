/*
 * Holds the state of one drag, from begin through repeated update calls to end, and leaves the
 * geometry to ArcTextBoxOperations. The box is borrowed and must outlive the drag.
 */
#include "editor/objects/ArcTextBoxDrag.h"

#include "editor/objects/TextBoxViewController.h"

int ArcTextBoxDrag::anchorAt(const TextBoxViewController& box, float scale, const QPointF& viewPoint)
{
    if (!box.isCircular() || !box.arcTextView())
        return ArcTextBoxOperations::kAnchorNone;
    return ArcTextBoxOperations::hitTestToAnchor(*box.arcTextView(), scale, viewPoint);
}

void ArcTextBoxDrag::begin(TextBoxViewController* box, int anchorType, const QPointF& pageStart)
{
    m_box = box;
    m_type = anchorType;
    m_start = pageStart;
    if (!box)
        return;
    m_frame = box->controlFrame();
    m_rotation = box->controlRotation();
    m_reverse = box->isReverse();
}

void ArcTextBoxDrag::restoreStart()
{
    m_box->setIsReverse(m_reverse);
    m_box->setControlRotation(m_rotation);
    m_box->setControlFrame(m_frame);
    m_box->prepareDrawing();
}

bool ArcTextBoxDrag::update(const QPointF& pagePoint, bool snap)
{
    if (!m_box)
        return false;
    // The result is measured against the box's present geometry, so without this reset the moves
    // would add up: a pointer 10 and then 30 degrees from the start would turn the ring by 40
    // instead of 30.
    restoreStart();
    const QVariantMap result = ArcTextBoxOperations::anchorOperationResult(*m_box, m_type, m_start, pagePoint);
    return ArcTextBoxOperations::doAnchorOperation(*m_box, m_type, result, snap);
}
