// The print queues of the CUPS scheduler the user's client settings name (CUPS_SERVER,
// client.conf): local queues only, no network browsing. The default queue comes first, the
// others in the scheduler's order.
#pragma once

#include <QList>
#include <QString>

namespace platform::print {

struct PrinterQueue {
    QString name;
    QString info;
    bool isDefault = false;
};

class PrinterQueues {
public:
    PrinterQueues() = delete;

    // An empty list when libcups cannot be loaded or the scheduler cannot be reached or has no
    // queue; `error` then says why.
    static QList<PrinterQueue> list(QString* error = nullptr);
};

} // namespace platform::print
