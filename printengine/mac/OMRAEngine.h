// The printer engine: the back end its loader chose, one driver per printer the back end
// lists, and the delegate told about items that changed because another was set. Every call
// answers an engine result code (OMRATypes.h). Sets are synchronous: the dependent items are
// read again before the set returns and the delegate hears, on the main thread, of each one
// whose value or choices changed.
//
// The printers are listed, what a printer offers is read on first use, and jobs are sent, off
// the main thread behind a wait window with Cancel (OMRAPrinterWait). A read that failed is
// answered by every item of that printer until the printers are listed again, which lets the
// next use try again. searchPrinters() does the listing and the first read without a wait
// window, for a window that shows at once and fills when the answer comes.
#pragma once

#include "printengine/interface/OMRABackend.h"
#include "printengine/interface/OMRAPrintView.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QObject;
class QProgressDialog;

class OMRAEngineDelegate {
public:
    virtual ~OMRAEngineDelegate() = default;
    virtual bool engineDidUpdateItem(const QString& printer, OMRAItem item, int result, const QVariantMap& current,
                                     const QVariantMap& range) = 0;
};

// What a search found: the printers, and how reading the settings of the one chosen went.
struct OMRAPrinterSearch {
    // Of the listing: kSuccess (perhaps with no printer), kNotAnswering (the printing system
    // said nothing), kNoEngine, kCancelled.
    int result = OMRAResult::kSuccess;
    QStringList printers; // the default first
    QString defaultName;
    QString chosen;       // empty without printers
    int prepared = OMRAResult::kSuccess;
};

// A search under way; it is given up (and its answer never delivered) when the handle goes.
class OMRAPrinterSearchHandle {
public:
    OMRAPrinterSearchHandle();
    ~OMRAPrinterSearchHandle() { cancel(); }
    OMRAPrinterSearchHandle(const OMRAPrinterSearchHandle&) = delete;
    OMRAPrinterSearchHandle& operator=(const OMRAPrinterSearchHandle&) = delete;

    void cancel() { m_wait.requestCancel(); }
    bool isRunning() const { return !m_done->load() && !m_wait.isCancelled(); }

private:
    friend class OMRAEngine;
    platform::print::PrinterWait m_wait;
    std::shared_ptr<std::atomic_bool> m_done;
};

class OMRAEngine {
public:
    // The enumeration mode of the printer list.
    static constexpr unsigned kEnumAllPrinters = 0x200;

    static OMRAEngine& shared();

    // The back end's name ("cups", "fake"); a new name drops the current back end and printers.
    QString backendName() const { return m_backendName; }
    void setBackendName(const QString& name);
    // Loads the back end on first use; null when it cannot be loaded (see backendError).
    OMRABackend* backend();
    QString backendError() const { return m_backendError; }

    OMRAEngineDelegate* delegate() const { return m_delegate; }
    void setDelegate(OMRAEngineDelegate* delegate) { m_delegate = delegate; }

    // How long the printing system may say nothing to a listing, and a printer to the first
    // reading of its settings, in a search; the wait's time-out when that is shorter.
    static constexpr int kListingQuietMsec = 5000;
    static constexpr int kReadingQuietMsec = 10000;

    using Choose = std::function<QString(const QStringList& printers, const QString& defaultName)>;
    using SearchDone = std::function<void(const OMRAPrinterSearch&)>;
    // Lists the printers on a worker thread, takes the list on the main thread, reads the
    // settings of the printer `choose` picks on a worker thread, and calls `done` on the main
    // thread while `context` lives. While a search reads a printer's settings its
    // items answer kBusy rather than wait. Main thread only.
    std::unique_ptr<OMRAPrinterSearchHandle> searchPrinters(unsigned mode, QObject* context, Choose choose, SearchDone done);

    // Asks the back end for its printers again and makes a driver for each.
    int enumPrinters(unsigned mode, QStringList* names);
    bool hasEnumerated() const { return m_enumerated; }
    QStringList printerNames() const { return m_order; }
    bool hasPrinter(const QString& name) const { return m_printers.contains(name); }
    // The system's default printer of the last enumeration, when the back end names one.
    QString defaultPrinterName() const { return m_backend ? m_backend->defaultPrinterName() : QString(); }

    // Reads what the printer offers, when that has not been done; an engine result code.
    int prepare(const QString& printer);
    int query(const QString& printer, OMRAItem item, OMRAItemValue* value);
    int enumerate(const QString& printer, OMRAItem item, OMRARange* range, OMRAItemValue* current);
    int set(const QString& printer, OMRAItem item, const OMRAItemValue& value);
    bool capability(const QString& printer, OMRACapability capability);
    // Renders the view's pages into a PDF and prints it with the printer's current settings;
    // an exception from the view's drawing passes through.
    int startPrint(const QString& printer, OMRAPrintView* view);

private:
    OMRAEngine();
    struct Snapshot {
        int result = 0;
        OMRAItemValue value;
        OMRARange range;
        bool operator==(const Snapshot& other) const = default;
    };
    Snapshot snapshot(OMRAPrinterDriver* driver, OMRAItem item);
    void notify(const QString& printer, OMRAItem item, const Snapshot& state);

    // A printer's driver, used by one thread at a time, and how its last read went.
    struct Printer {
        std::shared_ptr<OMRAPrinterDriver> driver;
        std::mutex lock;
        std::atomic_bool tried {false};
        std::atomic_int prepared {OMRAResult::kSuccess};
        // A search reads it on a worker.
        std::atomic_bool reading {false};
    };
    // Takes a listing as the printers; kSuccess.
    int takeListing(OMRABackend* back, const OMRAPrinterList& list, QStringList* names);
    std::shared_ptr<Printer> printerEntry(const QString& name) const { return m_printers.value(name); }
    // Reads what the printer offers unless that was tried since the last listing (or `again`),
    // in `panel` when one is shown.
    int ensurePrepared(Printer& printer, bool again, QProgressDialog* panel = nullptr);

    QString m_backendName;
    QString m_backendError;
    std::shared_ptr<OMRABackend> m_backend;
    bool m_loadTried = false;
    OMRAEngineDelegate* m_delegate = nullptr;
    QMap<QString, std::shared_ptr<Printer>> m_printers;
    QMap<QString, QString> m_identities;
    QStringList m_order;
    bool m_enumerated = false;
};
