// One printer as libcups reaches it: a queue of the scheduler (by name) or an IPP printer
// reached directly by its address (ipp://, ipps://). It reads the printer's capabilities,
// answers whether a setting conflicts with the others, and submits PDF documents.
//
// The calls that talk to the printer (capabilities, submitPdf) give up as their PrinterWait
// says: on its cancel flag, or when the printer stays quiet for its time-out. They may run on
// any thread, one call at a time (a second one waits for the first); each talks over the
// object's own connection, to the scheduler for a queue or to the printer for a direct one.
//
// libcups is loaded at the first printer asked for (CupsLibrary.h); while it cannot be, no
// printer is made and cups::load() says why.
#pragma once

#include "platform/print/PrintJobOptions.h"
#include "platform/print/PrinterCapabilities.h"
#include "platform/print/PrinterQueues.h"
#include "platform/print/PrinterWait.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform::print {

class CupsPrinter {
public:
    ~CupsPrinter();
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // A queue of the scheduler, looked up by name there (on libcups's default connection).
    static std::unique_ptr<CupsPrinter> queue(const QString& name);
    // A queue as a listing gave it: nothing is asked of the scheduler until its capabilities
    // are read. Null without a name or an address.
    static std::unique_ptr<CupsPrinter> queue(const PrinterQueue& listed);
    // A printer reached directly; null unless the address is an ipp or ipps URI with a host.
    static std::unique_ptr<CupsPrinter> direct(const QString& name, const QString& uri);

    QString name() const;
    QString uri() const;
    bool isDirect() const;

    // Reads the printer's attributes (once; later calls answer the same); null when they
    // could not be read, with the reason in `error` and `outcome` (Unreachable, NotAnswering
    // or Cancelled).
    std::optional<PrinterCapabilities> capabilities(QString* error = nullptr, const PrinterWait& wait = {},
                                                    PrintOutcome* outcome = nullptr);
    // Forgets what was read, so that the next call asks the printer again.
    void refresh();
    // True when the printer says `option` = `value` cannot go with the other options; false
    // while its capabilities have not been read.
    bool conflicts(const PrintJobOptions& others, const QString& option, const QString& value);
    // Sends the PDF file as one job. A job given up on after the printer got its request
    // (it stopped answering, or the wait was cancelled) is withdrawn: at once when the printer
    // answers, else as soon as it answers again (JobWithdrawal.h); `jobLeft` says so.
    PrintSubmission submitPdf(const QString& pdfPath, const PrintJobOptions& options, const PrinterWait& wait = {});

private:
    struct Impl;
    explicit CupsPrinter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform::print
