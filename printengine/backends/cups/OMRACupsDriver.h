// One printer reached through CUPS, offered as the engine's items: only what the printer
// advertises. Paper sizes come from its media through the engine's PWG-name table, media
// from its media types, sources, qualities, two-sided printing, colour mode, orientation and
// borderless sheets from the matching IPP attributes. Items CUPS has no counterpart for
// (cartridge, gray balance, edge-over amounts, colour correction) answer failure or their one
// default, and the direct-grayscale query answers "open" (-12) where the printer prints both
// colour and monochrome. The preview information is the current sheet with its margins.
//
// The capabilities are read once, by prepare(); until a read succeeds every item answers the
// reason it failed (the printer cannot be reached, did not answer, or the user stopped it).
#pragma once

#include "printengine/common/OMRAPreviewGeometry.h"
#include "printengine/interface/OMRAPrinterDriver.h"
#include "printengine/common/OMRASettingItems.h"

#include "platform/print/CupsPrinter.h"

#include <QMap>

#include <memory>
#include <optional>

class OMRACupsDriver : public OMRAPrinterDriver {
public:
    explicit OMRACupsDriver(std::unique_ptr<platform::print::CupsPrinter> printer);

    QString printerName() const override;
    bool isPrepared() const override { return m_loaded; }
    int prepare(const platform::print::PrinterWait& wait) override;
    int query(OMRAItem item, OMRAItemValue* value) override;
    int enumerate(OMRAItem item, OMRARange* range, OMRAItemValue* current) override;
    int set(OMRAItem item, const OMRAItemValue& value, QList<OMRAItem>* dependents) override;
    bool capability(OMRACapability capability) override;
    int print(const OMRAPrintJob& job, const platform::print::PrinterWait& wait) override;

    // The job settings of the current values.
    platform::print::PrintJobOptions currentOptions();

private:
    // The printer's variants of one sheet.
    struct Sheet {
        std::optional<platform::print::MediaSizeVariant> bordered;
        std::optional<platform::print::MediaSizeVariant> borderless;
        OMRAMargins smallest;
    };

    static int engineResult(platform::print::PrintOutcome outcome);
    bool ensureLoaded() const { return m_loaded; }
    void build();
    void updateMedia();
    void updatePreview();
    bool sheetHasBorderless() const;
    bool edgeToEdgeOn() const;
    bool duplexAvailable();

    std::unique_ptr<platform::print::CupsPrinter> m_printer;
    bool m_loaded = false;
    int m_loadResult = OMRAResult::kNoPrinter;
    platform::print::PrinterCapabilities m_caps;
    OMRASettingItems m_items;
    QMap<quint32, Sheet> m_sheets;
};
