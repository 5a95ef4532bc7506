/*
 * Hands drawing straight to the children, with rectangle and entries unchanged.
 */
#include "workdocs/layout/APPAPPElement.h"

void APPAPPElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    drawChildren(rect, context, entries);
}
