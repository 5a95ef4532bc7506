// The access strategy of one printer: what a back end does for the engine. It answers the
// current value and range of each item, takes new values (naming the items that may depend
// on the one set), answers the printer's flags and prints rendered jobs.
//
// Only prepare() and print() may talk to the printer; the engine runs them on a worker
// thread, one call to a driver at a time, and the other calls answer from what prepare() read.
//
// Header only; each back end implements it.
#pragma once

#include "printengine/interface/OMRAPrintJob.h"
#include "printengine/interface/OMRATypes.h"

#include "platform/print/PrinterWait.h"

#include <QList>
#include <QString>

class OMRAPrinterDriver {
public:
    virtual ~OMRAPrinterDriver() = default;

    virtual QString printerName() const = 0;
    // Whether what the printer offers has been read.
    virtual bool isPrepared() const { return true; }
    // Reads what the printer offers, giving up as `wait` says; an engine result code. A
    // failed read may be tried again.
    virtual int prepare(const platform::print::PrinterWait& wait)
    {
        (void)wait;
        return OMRAResult::kSuccess;
    }
    // The current value of an item; an engine result code.
    virtual int query(OMRAItem item, OMRAItemValue* value) = 0;
    // The choices of an item and its current value; an engine result code.
    virtual int enumerate(OMRAItem item, OMRARange* range, OMRAItemValue* current) = 0;
    // Sets an item. On success `dependents` names the items whose value or range may have
    // changed with it.
    virtual int set(OMRAItem item, const OMRAItemValue& value, QList<OMRAItem>* dependents) = 0;
    virtual bool capability(OMRACapability capability) = 0;
    // Prints a rendered job with the current settings, giving up as `wait` says; an engine
    // result code.
    virtual int print(const OMRAPrintJob& job, const platform::print::PrinterWait& wait) = 0;
};
