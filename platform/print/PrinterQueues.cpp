#include "platform/print/PrinterQueues.h"

#include "platform/print/CupsLibrary.h"

namespace platform::print {

namespace {

const cups::Functions& api()
{
    return cups::functions();
}

struct Collected {
    QList<PrinterQueue> queues;
};

int collect(void* data, unsigned flags, cups_dest_t* dest)
{
    auto* collected = static_cast<Collected*>(data);
    if (flags & CUPS_DEST_FLAGS_REMOVED)
        return 1;
    // Instances ("queue/instance") are the user's saved option sets of a queue, not printers.
    if (!dest->name || dest->instance)
        return 1;
    PrinterQueue queue;
    queue.name = QString::fromUtf8(dest->name);
    if (const char* info = api().cupsGetOption("printer-info", dest->num_options, dest->options))
        queue.info = QString::fromUtf8(info);
    queue.isDefault = dest->is_default != 0;
    collected->queues.append(queue);
    return 1;
}

} // namespace

QList<PrinterQueue> PrinterQueues::list(QString* error)
{
    if (!cups::load(error))
        return {};
    Collected collected;
    // libcups keeps the scheduler it first found for the thread; each listing asks the client
    // settings (CUPS_SERVER, client.conf) as they are now.
    api().cupsSetServer(nullptr);
    // A timeout of 0 and the discovered-printer mask keep DNS-SD browsing out: only queues the
    // scheduler has are listed.
    const int ok = api().cupsEnumDests(CUPS_DEST_FLAGS_NONE, 0, nullptr, 0, CUPS_PRINTER_DISCOVERED, collect, &collected);
    if (!ok && error)
        *error = QString::fromUtf8(api().cupsLastErrorString());
    QList<PrinterQueue> ordered;
    for (const PrinterQueue& queue : collected.queues) {
        if (queue.isDefault)
            ordered.prepend(queue);
        else
            ordered.append(queue);
    }
    if (ordered.isEmpty() && error && error->isEmpty())
        *error = QString::fromUtf8(api().cupsLastErrorString());
    return ordered;
}

} // namespace platform::print
