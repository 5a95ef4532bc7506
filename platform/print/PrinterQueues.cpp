/*
 * Asks a CUPS scheduler for its print queues over a connection opened for this one listing, and
 * turns the IPP answer into PrinterQueue values. The listing loads libcups, connects, sends the
 * request under a watch, has queuesOf() cut the answer into queues, then asks for the default's
 * name and closes the connection before it orders the result. Failures leave through one lambda
 * that fills the optional out parameters and returns an empty list. libcups is reached through the
 * table of cups::functions(), so cups::load() has to succeed before the first call.
 */
#include "platform/print/PrinterQueues.h"

#include "platform/print/CupsLibrary.h"
#include "platform/print/CupsWatch.h"

#include <algorithm>

namespace platform::print {

namespace {

const cups::Functions& api()
{
    return cups::functions();
}

// A null from libcups, such as ippGetString() gives for a value that is not text, becomes an empty
// string.
QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The queues of one CUPS-Get-Printers answer: printers of the scheduler's own, none it only
// found on the network.
QList<PrinterQueue> queuesOf(ipp_t* response)
{
    QList<PrinterQueue> queues;
    ipp_attribute_t* attr = api().ippFirstAttribute(response);
    while (attr) {
        while (attr && api().ippGetGroupTag(attr) != IPP_TAG_PRINTER)
            attr = api().ippNextAttribute(response);
        if (!attr)
            break;
        PrinterQueue queue;
        // A queue ends where its printer group ends. Between two groups libcups keeps a separator
        // that belongs to no group, so two printers in a row give two queues.
        for (; attr && api().ippGetGroupTag(attr) == IPP_TAG_PRINTER; attr = api().ippNextAttribute(response)) {
            const char* name = api().ippGetName(attr);
            if (!name)
                break;
            const QByteArray key(name);
            if (key == "printer-name")
                queue.name = fromUtf8(api().ippGetString(attr, 0, nullptr));
            else if (key == "printer-info")
                queue.info = fromUtf8(api().ippGetString(attr, 0, nullptr));
            else if (key == "printer-uri-supported")
                queue.uri = fromUtf8(api().ippGetString(attr, 0, nullptr));
            else if (key == "device-uri")
                queue.deviceUri = fromUtf8(api().ippGetString(attr, 0, nullptr));
        }
        if (!queue.name.isEmpty())
            queues.append(queue);
    }
    return queues;
}

} // namespace

QList<PrinterQueue> PrinterQueues::list(QString* error, const PrinterWait& wait, SchedulerAnswer* answer)
{
    // Returns an empty list whatever the reason, so a failing branch can report and return in one
    // statement.
    auto say = [&](SchedulerAnswer how, const QString& why) {
        if (answer)
            *answer = how;
        if (error)
            *error = why;
        return QList<PrinterQueue>();
    };
    QString loadError;
    if (!cups::load(&loadError))
        return say(SchedulerAnswer::Unreachable, loadError);
    // libcups keeps the scheduler it first found for the thread; each listing asks the client
    // settings (CUPS_SERVER, client.conf) as they are now.
    api().cupsSetServer(nullptr);
    const QByteArray host = api().cupsServer();
    // The connection gets at least a second: a time-out of 500 becomes 1000 here, while the watch
    // below takes the wait as it is.
    http_t* http = api().httpConnect2(host.constData(), api().ippPort(), nullptr, AF_UNSPEC, api().cupsEncryption(), 1,
                                      std::max(1000, wait.timeoutMsec), cups::cancelPointer(wait));
    if (!http) {
        if (wait.isCancelled())
            return say(SchedulerAnswer::Cancelled, QStringLiteral("cancelled"));
        return say(SchedulerAnswer::Unreachable, fromUtf8(api().cupsLastErrorString()));
    }

    // Lives outside the block, because what it found is still read after the watching has ended.
    cups::Watch watch(wait);
    QList<PrinterQueue> queues;
    QString defaultName;
    bool answered = false;
    {
        cups::Watching watching(http, &watch);
        ipp_t* request = api().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        static const char* const wanted[] = {"printer-name", "printer-info", "printer-uri-supported", "device-uri"};
        api().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                            nullptr, wanted);
        // The discovered-printer mask keeps DNS-SD printers out: only queues the scheduler has.
        api().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type", 0);
        // Only the bits in this mask are compared, and the 0 above asks for them to be clear.
        api().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type-mask", CUPS_PRINTER_DISCOVERED);
        api().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, api().cupsUser());
        // cupsDoRequest() frees the request itself; only the response is left to delete.
        if (ipp_t* response = api().cupsDoRequest(http, request, "/")) {
            const ipp_status_t status = api().ippGetStatusCode(response);
            // A scheduler without queues answers "not found".
            answered = status < IPP_STATUS_REDIRECTION_OTHER_SITE || status == IPP_STATUS_ERROR_NOT_FOUND;
            if (answered)
                queues = queuesOf(response);
            api().ippDelete(response);
        }
        // The user's default (LPDEST, PRINTER, lpoptions), else the scheduler's. Asked over the
        // same watched connection; with no name libcups looks nowhere else.
        if (answered && !queues.isEmpty() && !watch.gaveUp()) {
            if (cups_dest_t* dest = api().cupsGetNamedDest(http, nullptr, nullptr)) {
                defaultName = fromUtf8(dest->name);
                api().cupsFreeDests(1, dest);
            }
        }
    }
    const QString lastError = fromUtf8(api().cupsLastErrorString());
    api().httpClose(http);
    // Having queues is not enough: a watch that gave up while the default was looked up discards
    // them too.
    if (!answered || watch.gaveUp()) {
        if (watch.cancelled)
            return say(SchedulerAnswer::Cancelled, QStringLiteral("cancelled"));
        if (watch.timedOut)
            return say(SchedulerAnswer::NotAnswering, QStringLiteral("the print system did not answer"));
        return say(SchedulerAnswer::Unreachable, lastError);
    }

    QList<PrinterQueue> ordered;
    for (PrinterQueue& queue : queues) {
        // With no default name found, no queue is marked and the scheduler's order stays.
        queue.isDefault = !defaultName.isEmpty() && queue.name == defaultName;
        if (queue.isDefault)
            ordered.prepend(queue);
        else
            ordered.append(queue);
    }
    if (answer)
        *answer = SchedulerAnswer::Answered;
    // No queues still counts as Answered, though `error` gets a text; `answer` tells this case
    // from a failure.
    if (error)
        *error = ordered.isEmpty() ? QStringLiteral("the print system has no printer") : QString();
    return ordered;
}

} // namespace platform::print
