// What supplies the live layout entries of the page being shown (the work manager): the
// render layer's placeholders draw from it when no entry table is passed.
#pragma once

#include "workdocs/layout/WKXDrawable.h"

class IWKXEntrySource {
public:
    virtual ~IWKXEntrySource() = default;
    virtual const APPEntryTable* currentPageEntryElements() const = 0;
};
