// A back end of the printer engine: the printers it reaches and a driver for each. The
// engine's loader creates one from a plug-in bundle by its principal class.
//
// Listing the printers talks to the printing system, so it is split in two: listPrinters()
// asks (on any thread, giving up as its wait says, reading nothing the back end keeps) and
// usePrinters() takes the answer on the main thread, after which openPrinter() opens a driver
// without asking the system anything.
//
// Header only.
#pragma once

#include "printengine/interface/OMRAPrinterDriver.h"

#include "platform/print/PrinterWait.h"

#include <QString>
#include <QStringList>

#include <memory>

// What one listing found. A back end keeps what it needs to open each printer in a subclass.
class OMRAPrinterList {
public:
    virtual ~OMRAPrinterList() = default;

    // kSuccess (perhaps with no printer), kNotAnswering (the printing system was reached and
    // said nothing), kCancelled.
    int result = OMRAResult::kSuccess;
    QStringList names; // the default printer first
    QString defaultName;
};

class OMRABackend {
public:
    virtual ~OMRABackend() = default;

    virtual std::unique_ptr<OMRAPrinterList> listPrinters(unsigned mode, const platform::print::PrinterWait& wait) = 0;
    virtual void usePrinters(const OMRAPrinterList& list) = 0;
    // Both at once, on the calling thread; an engine result code.
    int enumPrinters(unsigned mode, QStringList* names, const platform::print::PrinterWait& wait = {})
    {
        if (!names)
            return OMRAResult::kNullArgument;
        names->clear();
        const std::unique_ptr<OMRAPrinterList> list = listPrinters(mode, wait);
        if (!list)
            return OMRAResult::kFailed;
        if (list->result != OMRAResult::kSuccess)
            return list->result;
        usePrinters(*list);
        *names = list->names;
        return OMRAResult::kSuccess;
    }
    // The system's default printer of the last listing taken; empty when there is none.
    virtual QString defaultPrinterName() const = 0;
    // The driver of a printer of the last listing taken; null when the back end does not know it.
    virtual std::unique_ptr<OMRAPrinterDriver> openPrinter(const QString& name) = 0;
    // What a printer's driver was opened against (its address, say). A name of the last
    // enumeration that now stands for another printer gets a new driver.
    virtual QString printerIdentity(const QString& name) const { return name; }
};
