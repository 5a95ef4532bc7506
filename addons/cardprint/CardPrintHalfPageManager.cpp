/*
 * Passes a half's reorder request to its sheet, if it has one.
 */
#include "addons/cardprint/CardPrintHalfPageManager.h"

void CardPrintHalfPageManager::relocateOrderList()
{
    if (m_sheet)
        m_sheet->relocateOrderList();
}
