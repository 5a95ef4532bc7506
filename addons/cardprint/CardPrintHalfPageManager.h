// One page of a folded card's sheet: an ordinary page manager whose changes of the object
// under edit go to the sheet, which raises it within this half.
#pragma once

#include "editor/page/EditPageManagerBase.h"

class CardPrintHalfPageManager : public EditPageManagerBase {
public:
    explicit CardPrintHalfPageManager(EditPageManagerBase* sheet) : m_sheet(sheet) {}

    void relocateOrderList() override;

private:
    EditPageManagerBase* m_sheet;
};
