// The choices the printer-settings tree offers for the chosen printer: printers, cartridges,
// paper sizes, media, paper sources, edge-over amounts and qualities. Engine lists ("IDArray"
// entries) are checked, filtered per print mode and named, then arranged in the pop-ups'
// controllers, against which the value object validates every choice. It also caches the
// printer helpers by name and maps a project's printable-disc paper size.
#pragma once

#include "printplugin/tree/PrinterSettingArrayController.h"

#include <QMap>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class OMRAPrinterHelper;
class PrinterSettingTreeController;

class PrinterSettingTreeRange {
public:
    static constexpr quint32 kNotOfferedPaperSize = 0xFFFFFFFE;
    static constexpr quint32 kDiscPaperSize = 0xFFFFFFFF;
    static constexpr quint32 kCustomQuality = 0xFFFFFFFF;

    PrinterSettingTreeRange();

    int printMode() const { return m_printMode; }
    void setPrintMode(int mode) { m_printMode = mode; }
    PrinterSettingTreeController* treeController() const { return m_treeController; }
    void setTreeController(PrinterSettingTreeController* controller) { m_treeController = controller; }

    PrinterSettingArrayController* supportedPrintersController() { return &m_supportedPrinters; }
    PrinterSettingArrayController* cartridgeRangeController() { return &m_cartridges; }
    PrinterSettingArrayController* paperSizeRangeController() { return &m_paperSizes; }
    PrinterSettingArrayController* mediaRangeController() { return &m_media; }
    PrinterSettingArrayController* paperSourceRangeController() { return &m_paperSources; }
    PrinterSettingArrayController* edgeOverRangeController() { return &m_edgeOvers; }
    PrinterSettingArrayController* easyQualityRangeController() { return &m_easyQualities; }
    QVariantList qualityRange() const { return m_qualityRange.value_or(QVariantList()); }
    QVariantList rawMediaList() const { return m_rawMediaList; }
    void setRawMediaList(const QVariantList& list) { m_rawMediaList = list; }
    quint32 paperSizeDiscActual() const { return m_paperSizeDiscActual; }

    void setSupportedPrinters(const QVariantList& printers);
    void setCartrdigeRange(const QVariantList& range);
    void setPaperSourceRange(const QVariantList& range);
    void setPaperSizeRange(const QVariantList& range);
    void setMediaRange(const QVariantList& range);
    void setEdgeOverRange(const QVariantList& range);
    void setQualityRange(const QVariantList& range);
    bool isEnableQualityItemID(quint32 itemID) const;

    // The per-mode filters: the count of the out list, 0 when none was made.
    unsigned filterPaperSizeRangeByImagePrintMode(const QVariantList& range, QVariantList* out) const;
    unsigned filterPaperSizeRangeByWorkshopPrintMode(const QVariantList& range, QVariantList* out);
    unsigned filterPaperSizeRangeByPdfPrintMode(const QVariantList& range, QVariantList* out) const;
    unsigned filterMediaRangeByImagePrintMode(const QVariantList& range, QVariantList* out) const;
    unsigned filterMediaRangeByWorkshopPrintMode(const QVariantList& range, QVariantList* out) const;
    unsigned filterMediaRangeByPdfPrintMode(const QVariantList& range, QVariantList* out) const;

    void addPrinterCollection(const std::shared_ptr<OMRAPrinterHelper>& printer);
    std::shared_ptr<OMRAPrinterHelper> printerHelperWithName(const QString& name) const;
    // The printable-disc marker becomes the printer's disc size; other IDs stay.
    quint32 getActualPaperSize(quint32 itemID) const;
    // For the usage counters: 0xFFFFFFFE when no arranged size has the ID, 0xFFFFFFFF for a
    // disc size, else the ID.
    quint32 paperSizeIDForSurvey(quint32 itemID) const;
    // Larger "ItemID" first.
    static bool sortEdgeOverRange(const QVariant& a, const QVariant& b);

private:
    int m_printMode = -1;
    PrinterSettingTreeController* m_treeController = nullptr;
    PrinterSettingArrayController m_supportedPrinters;
    PrinterSettingArrayController m_cartridges;
    PrinterSettingArrayController m_paperSizes;
    PrinterSettingArrayController m_media;
    PrinterSettingArrayController m_paperSources;
    PrinterSettingArrayController m_edgeOvers;
    PrinterSettingArrayController m_easyQualities;
    std::optional<QVariantList> m_edgeOverRange;
    std::optional<QVariantList> m_qualityRange;
    QMap<QString, std::shared_ptr<OMRAPrinterHelper>> m_printerCollection;
    quint32 m_paperSizeDiscActual = 0;
    QVariantList m_rawMediaList;
};
