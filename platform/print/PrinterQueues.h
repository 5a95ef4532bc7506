// The print queues of the CUPS scheduler the user's client settings name (CUPS_SERVER,
// client.conf): local queues only, no network browsing. The default queue comes first, the
// others in the scheduler's order; the default is the user's (LPDEST, PRINTER, lpoptions),
// else the scheduler's.
//
// The listing talks to the scheduler over a connection of its own and gives up as its
// PrinterWait says (a scheduler that accepts and never answers would otherwise hold it for
// ever). It may run on any thread.
#pragma once

#include "platform/print/PrinterWait.h"

#include <QList>
#include <QString>

namespace platform::print {

struct PrinterQueue {
    QString name;
    QString info;
    bool isDefault = false;
    QString uri;       // printer-uri-supported: where the scheduler takes the queue's jobs
    QString deviceUri; // where the scheduler sends them on
};

// How the scheduler answered a listing.
enum class SchedulerAnswer {
    Answered,     // the list is what it has (perhaps nothing)
    Unreachable,  // no scheduler there, or libcups is missing
    NotAnswering, // it was reached but said nothing for the wait's time-out
    Cancelled,
};

class PrinterQueues {
public:
    PrinterQueues() = delete;

    // An empty list when libcups cannot be loaded or the scheduler cannot be reached, does not
    // answer or has no queue; `error` then says why and `answer` which it was.
    static QList<PrinterQueue> list(QString* error = nullptr, const PrinterWait& wait = {},
                                    SchedulerAnswer* answer = nullptr);
};

} // namespace platform::print
