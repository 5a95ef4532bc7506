// The engine's back end over the printing system: the queues of the CUPS scheduler (the
// default queue first), then the IPP printers the environment names directly in
// LUMENO_IPP_PRINTERS ("Name=ipp://host:port/path" entries separated by ";"), reached
// without a scheduler. Each printer gets an OMRACupsDriver, opened from what the listing
// said of it.
#pragma once

#include "printengine/interface/OMRABackend.h"

#include "platform/core/Object.h"
#include "platform/print/PrinterQueues.h"

#include <QList>
#include <QPair>

class OMRACupsBackend : public platform::Object, public OMRABackend {
public:
    std::unique_ptr<OMRAPrinterList> listPrinters(unsigned mode, const platform::print::PrinterWait& wait) override;
    void usePrinters(const OMRAPrinterList& list) override;
    std::unique_ptr<OMRAPrinterDriver> openPrinter(const QString& name) override;
    QString printerIdentity(const QString& name) const override;
    QString defaultPrinterName() const override { return m_default; }

    // The direct printers of the environment, malformed entries left out.
    static QList<QPair<QString, QString>> directPrinters();

private:
    QList<platform::print::PrinterQueue> m_queues;
    QString m_default;
    QList<QPair<QString, QString>> m_direct;
};
