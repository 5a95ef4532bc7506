// A job of an add-on that runs without a view of its own.
#pragma once

#include "common/contract/IExecParameter.h"

#include <QVariantList>

class QWidget;

class IExecAddOn : public virtual IExecParameter {
public:
    virtual void initialize() = 0;
    // The items to work on, for example file paths.
    virtual StatusCode setDataSource(const QVariantList& dataSource) = 0;
    virtual StatusCode execAddOn(QWidget* ownerWindow) = 0;
    virtual void unInitialize() = 0;
    // True for a job that goes on after execAddOn() returns: it reports its end through the
    // host's notifyAddOnEnd() and asks to be released through requestDestroy().
    virtual bool isAsynchronousAddOn() { return false; }
};
