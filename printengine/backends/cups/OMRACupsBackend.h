// The engine's back end over the printing system: the queues of the CUPS scheduler (the
// default queue first), then the IPP printers the environment names directly in
// LUMENO_IPP_PRINTERS ("Name=ipp://host:port/path" entries separated by ";"), reached
// without a scheduler. Each printer gets an OMRACupsDriver.
#pragma once

#include "printengine/interface/OMRABackend.h"

#include "platform/core/Object.h"

#include <QList>
#include <QPair>

class OMRACupsBackend : public platform::Object, public OMRABackend {
public:
    int enumPrinters(unsigned mode, QStringList* names) override;
    std::unique_ptr<OMRAPrinterDriver> openPrinter(const QString& name) override;
    QString printerIdentity(const QString& name) const override;
    QString defaultPrinterName() const override { return m_default; }

    // The direct printers of the environment, malformed entries left out.
    static QList<QPair<QString, QString>> directPrinters();

private:
    QStringList m_queues;
    QString m_default;
    QList<QPair<QString, QString>> m_direct;
};
