// A view that works on the selected files and may write new ones.
#pragma once

#include "common/contract/IAddOnView.h"
#include "common/contract/IExecParameter.h"

#include <QStringList>

class IInputView : public virtual IAddOnView, public virtual IExecParameter {
public:
    virtual StatusCode setDataSource(const QStringList& paths, int focusIndex) = 0;
    // The files the view wrote, read when it closes; empty when it wrote none.
    virtual QStringList getResult() { return {}; }
};
