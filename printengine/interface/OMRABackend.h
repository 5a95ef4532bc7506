// A back end of the printer engine: the printers it reaches and a driver for each. The
// engine's loader creates one from a plug-in bundle by its principal class.
//
// Header only.
#pragma once

#include "printengine/interface/OMRAPrinterDriver.h"

#include <QString>
#include <QStringList>

#include <memory>

class OMRABackend {
public:
    virtual ~OMRABackend() = default;

    // The printers' names, the default printer first; an engine result code.
    virtual int enumPrinters(unsigned mode, QStringList* names) = 0;
    // The system's default printer of the last enumeration; empty when there is none.
    virtual QString defaultPrinterName() const = 0;
    // The driver of a printer; null when the back end does not know it.
    virtual std::unique_ptr<OMRAPrinterDriver> openPrinter(const QString& name) = 0;
    // What a printer's driver was opened against (its address, say). A name of the last
    // enumeration that now stands for another printer gets a new driver.
    virtual QString printerIdentity(const QString& name) const { return name; }
};
