// One button, menu entry or tree node of an add-on: its attributes and whether its action can
// run on the current selection.
#pragma once

#include "common/contract/StatusCode.h"

#include <QVariantList>
#include <QVariantMap>

class IActionControl {
public:
    virtual ~IActionControl() = default;
    // kStatusInvalidArgument for a null out-pointer; else a copy of the attributes.
    virtual StatusCode attributes(QVariantMap* out) const = 0;
    // `selection`: the selected objects (empty when nothing is selected).
    virtual StatusCode canExecute(const QVariantList& selection, bool* result) = 0;
};
