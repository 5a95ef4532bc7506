// A printer of the fake back end: answers from its script's items, applies the script's
// dependencies (media by paper size, borderless sizes, duplex media) and records every call.
#pragma once

#include "printengine/interface/OMRAPrinterDriver.h"

class OMRAFakeBackend;
struct OMRAFakePrinter;

class OMRAFakeDriver : public OMRAPrinterDriver {
public:
    OMRAFakeDriver(OMRAFakeBackend* backend, const QString& name);

    QString printerName() const override { return m_name; }
    bool isPrepared() const override;
    int prepare(const platform::print::PrinterWait& wait) override;
    int query(OMRAItem item, OMRAItemValue* value) override;
    int enumerate(OMRAItem item, OMRARange* range, OMRAItemValue* current) override;
    int set(OMRAItem item, const OMRAItemValue& value, QList<OMRAItem>* dependents) override;
    bool capability(OMRACapability capability) override;
    int print(const OMRAPrintJob& job, const platform::print::PrinterWait& wait) override;

private:
    OMRAFakePrinter* script() const;
    void updatePreview(OMRAFakePrinter* printer) const;

    OMRAFakeBackend* m_backend;
    QString m_name;
};
