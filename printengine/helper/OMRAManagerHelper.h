// The application side of the printer engine: a shared manager, used by counting (every
// instance() adds a use, every terminate() gives one back, the last one releases it), that
// lists the printers, hands out one OMRAPrinterHelper per printer, and passes the engine's
// reports of changed items to the callback registered for each item.
//
// Main thread only. A callback gets (engine result code, item value dictionary, range
// dictionary) and answers whether it took the report.
#pragma once

#include "printengine/helper/OMRAPrinterHelper.h"
#include "printengine/mac/OMRAEngine.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>

class OMRAManagerHelper : public OMRAEngineDelegate {
public:
    using ItemCallback = std::function<bool(int result, const QVariantMap& current, const QVariantMap& range)>;

    static OMRAManagerHelper* instance();
    // Gives one use back (never below 0); at 0 the engine's delegate is cleared and the
    // manager released. Answers 1.
    static int terminate();
    static int useCount();

    // The printers' names; asks the engine again with `refresh` or when it never did.
    // `result` says how the asking went (kNotAnswering, kCancelled, ...).
    QStringList enumPrinters(bool refresh, int* result = nullptr);
    // The helper of a printer, or null when the engine knows no such printer.
    std::shared_ptr<OMRAPrinterHelper> getPrinter(const QString& name);
    // Lists the printers and reads the settings of the one `choose` picks, off the main thread
    // (OMRAEngine::searchPrinters); `done` comes on the main thread while `context` lives.
    std::unique_ptr<OMRAPrinterSearchHandle> searchPrinters(QObject* context, OMRAEngine::Choose choose,
                                                            OMRAEngine::SearchDone done)
    {
        return OMRAEngine::shared().searchPrinters(OMRAEngine::kEnumAllPrinters, context, std::move(choose), std::move(done));
    }
    // The system's default printer, when it names one.
    QString defaultPrinterName() const { return OMRAEngine::shared().defaultPrinterName(); }

    // One callback per item; an empty function removes it.
    void setDelegateCartridge(ItemCallback callback) { setCallback(OMRAItem::Cartridge, std::move(callback)); }
    void setDelegateMedia(ItemCallback callback) { setCallback(OMRAItem::Media, std::move(callback)); }
    void setDelegateEdgeToEdge(ItemCallback callback) { setCallback(OMRAItem::EdgeToEdge, std::move(callback)); }
    void setDelegatePaperSource(ItemCallback callback) { setCallback(OMRAItem::PaperSource, std::move(callback)); }
    void setDelegateDuplex(ItemCallback callback) { setCallback(OMRAItem::Duplex, std::move(callback)); }
    void setDelegateQuality(ItemCallback callback) { setCallback(OMRAItem::Quality, std::move(callback)); }
    void setDelegateOrientation(ItemCallback callback) { setCallback(OMRAItem::Orientation, std::move(callback)); }
    void setDelegateCopies(ItemCallback callback) { setCallback(OMRAItem::Copies, std::move(callback)); }
    void setDelegatePaperSize(ItemCallback callback) { setCallback(OMRAItem::PaperSize, std::move(callback)); }
    void setDelegateGrayscalePrint(ItemCallback callback) { setCallback(OMRAItem::GrayscalePrint, std::move(callback)); }
    void setDelegateDirectGrayscale(ItemCallback callback) { setCallback(OMRAItem::DirectGrayscale, std::move(callback)); }
    void setDelegateGrayBalance(ItemCallback callback) { setCallback(OMRAItem::GrayBalance, std::move(callback)); }
    void setDelegateEdgeOver(ItemCallback callback) { setCallback(OMRAItem::EdgeOver, std::move(callback)); }
    void setDelegatePreviewInfo(ItemCallback callback) { setCallback(OMRAItem::PreviewInfo, std::move(callback)); }
    void setDelegateColorCorrection(ItemCallback callback) { setCallback(OMRAItem::ColorCorrection, std::move(callback)); }
    void setCallback(OMRAItem item, ItemCallback callback);

    bool engineDidUpdateItem(const QString& printer, OMRAItem item, int result, const QVariantMap& current,
                             const QVariantMap& range) override;

private:
    OMRAManagerHelper() = default;

    std::array<ItemCallback, kOMRAItemCount> m_callbacks;
    QMap<QString, std::shared_ptr<OMRAPrinterHelper>> m_printers;
};
