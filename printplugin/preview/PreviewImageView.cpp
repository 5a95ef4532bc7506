/*
 * Reports a release only after a press, clearing the flag before the delegate runs so one press
 * reports once.
 */
#include "printplugin/preview/PreviewImageView.h"

PreviewImageView::PreviewImageView(QObject* parent)
    : GXCenteringTargetView(parent)
{
}

void PreviewImageView::mouseDown()
{
    m_isMouseDown = true;
}

void PreviewImageView::mouseUp()
{
    if (!m_isMouseDown)
        return;
    m_isMouseDown = false;
    if (m_delegate)
        m_delegate->previewImageViewDidMouseUp(this);
}
