// One printer as libcups reaches it: a queue of the scheduler (by name) or an IPP printer
// reached directly by its address (ipp://, ipps://). It reads the printer's capabilities,
// answers whether a setting conflicts with the others, and submits PDF documents.
//
// An object belongs to one thread at a time (libcups keeps per-thread state).
#pragma once

#include "platform/print/PrintJobOptions.h"
#include "platform/print/PrinterCapabilities.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform::print {

class CupsPrinter {
public:
    ~CupsPrinter();
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // A queue of the scheduler.
    static std::unique_ptr<CupsPrinter> queue(const QString& name);
    // A printer reached directly; null unless the address is an ipp or ipps URI with a host.
    static std::unique_ptr<CupsPrinter> direct(const QString& name, const QString& uri);

    QString name() const;
    QString uri() const;
    bool isDirect() const;

    // Reads the printer's attributes (once; later calls answer the same); null when the
    // printer cannot be reached, with the reason in `error`.
    std::optional<PrinterCapabilities> capabilities(QString* error = nullptr);
    // Forgets what was read, so that the next call asks the printer again.
    void refresh();
    // True when the printer says `option` = `value` cannot go with the other options.
    bool conflicts(const PrintJobOptions& others, const QString& option, const QString& value);
    // Sends the PDF file as one job.
    PrintSubmission submitPdf(const QString& pdfPath, const PrintJobOptions& options);

private:
    struct Impl;
    explicit CupsPrinter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform::print
