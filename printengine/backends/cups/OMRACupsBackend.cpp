/*
 * Gathers scheduler queues and environment-named printers into one list, then resolves names
 * against the list last adopted. listPrinters() returns a snapshot and leaves the members alone;
 * usePrinters() copies such a snapshot in, and printerIdentity() and openPrinter() look only
 * there, so a name stays unknown until a list holding it has been adopted. In both lookups a queue
 * comes before a direct printer of the same name.
 */
#include "printengine/backends/cups/OMRACupsBackend.h"

#include "printengine/backends/cups/OMRACupsDriver.h"

#include "platform/core/ClassRegistry.h"
#include "platform/print/CupsPrinter.h"

LUMENO_REGISTER_CLASS(OMRACupsBackend, platform::Object)

namespace {

// Carries the queue and URI data behind the names, so opening a printer needs no second listing.
struct CupsPrinterList : OMRAPrinterList {
    QList<platform::print::PrinterQueue> queues;
    QList<QPair<QString, QString>> direct;
};

} // namespace

QList<QPair<QString, QString>> OMRACupsBackend::directPrinters()
{
    QList<QPair<QString, QString>> printers;
    const QStringList entries = qEnvironmentVariable("LUMENO_IPP_PRINTERS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        // Splits at the first '=', so a URI may contain one itself: "A=x=y" gives name "A" and URI
        // "x=y". An entry without '=' or starting with it is dropped.
        const int equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString name = entry.left(equals).trimmed();
        const QString uri = entry.mid(equals + 1).trimmed();
        // The printer made here is discarded at once; it only tests whether the name and URI are
        // accepted.
        if (!name.isEmpty() && platform::print::CupsPrinter::direct(name, uri))
            printers.append({name, uri});
    }
    return printers;
}

std::unique_ptr<OMRAPrinterList> OMRACupsBackend::listPrinters(unsigned mode, const platform::print::PrinterWait& wait)
{
    (void)mode;
    auto list = std::make_unique<CupsPrinterList>();
    platform::print::SchedulerAnswer answer = platform::print::SchedulerAnswer::Answered;
    list->queues = platform::print::PrinterQueues::list(nullptr, wait, &answer);
    list->direct = directPrinters();
    for (const platform::print::PrinterQueue& queue : std::as_const(list->queues)) {
        list->names.append(queue.name);
        if (queue.isDefault)
            list->defaultName = queue.name;
    }
    for (const auto& [name, uri] : std::as_const(list->direct)) {
        if (!list->names.contains(name))
            list->names.append(name);
    }
    // No scheduler at all is a system without queues; one that is there and says nothing is
    // told, unless printers reached without it are there to print with.
    if (answer == platform::print::SchedulerAnswer::Cancelled)
        list->result = OMRAResult::kCancelled;
    else if (answer == platform::print::SchedulerAnswer::NotAnswering && list->names.isEmpty())
        list->result = OMRAResult::kNotAnswering;
    return list;
}

void OMRACupsBackend::usePrinters(const OMRAPrinterList& list)
{
    // A list of another type carries no queue data, so it empties the members and no name resolves
    // afterwards.
    const auto* listed = dynamic_cast<const CupsPrinterList*>(&list);
    m_queues = listed ? listed->queues : QList<platform::print::PrinterQueue>();
    m_direct = listed ? listed->direct : QList<QPair<QString, QString>>();
    m_default = listed ? listed->defaultName : QString();
}

// A direct printer is identified by its URI alone, so renaming its entry keeps the identity; a
// queue's identity changes with its name or its URI. An unknown name gives an empty string.
QString OMRACupsBackend::printerIdentity(const QString& name) const
{
    for (const platform::print::PrinterQueue& queue : m_queues) {
        if (queue.name == name)
            return QStringLiteral("queue:") + name + QLatin1Char(' ') + queue.uri;
    }
    for (const auto& [directName, uri] : std::as_const(m_direct)) {
        if (directName == name)
            return QStringLiteral("direct:") + uri;
    }
    return QString();
}

std::unique_ptr<OMRAPrinterDriver> OMRACupsBackend::openPrinter(const QString& name)
{
    std::unique_ptr<platform::print::CupsPrinter> printer;
    for (const platform::print::PrinterQueue& queue : std::as_const(m_queues)) {
        if (queue.name == name)
            printer = platform::print::CupsPrinter::queue(queue);
    }
    // Reached for a name that is no queue, and also when a matching queue yielded no printer.
    if (!printer) {
        for (const auto& [directName, uri] : std::as_const(m_direct)) {
            if (directName == name)
                printer = platform::print::CupsPrinter::direct(name, uri);
        }
    }
    if (!printer)
        return nullptr;
    return std::make_unique<OMRACupsDriver>(std::move(printer));
}
