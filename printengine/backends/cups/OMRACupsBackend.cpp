#include "printengine/backends/cups/OMRACupsBackend.h"

#include "printengine/backends/cups/OMRACupsDriver.h"

#include "platform/core/ClassRegistry.h"
#include "platform/print/CupsPrinter.h"
#include "platform/print/PrinterQueues.h"

LUMENO_REGISTER_CLASS(OMRACupsBackend, platform::Object)

QList<QPair<QString, QString>> OMRACupsBackend::directPrinters()
{
    QList<QPair<QString, QString>> printers;
    const QStringList entries = qEnvironmentVariable("LUMENO_IPP_PRINTERS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const int equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString name = entry.left(equals).trimmed();
        const QString uri = entry.mid(equals + 1).trimmed();
        if (!name.isEmpty() && platform::print::CupsPrinter::direct(name, uri))
            printers.append({name, uri});
    }
    return printers;
}

int OMRACupsBackend::enumPrinters(unsigned mode, QStringList* names)
{
    (void)mode;
    if (!names)
        return OMRAResult::kNullArgument;
    names->clear();
    m_queues.clear();
    m_default.clear();
    for (const platform::print::PrinterQueue& queue : platform::print::PrinterQueues::list()) {
        m_queues.append(queue.name);
        if (queue.isDefault)
            m_default = queue.name;
    }
    m_direct = directPrinters();
    *names = m_queues;
    for (const auto& [name, uri] : std::as_const(m_direct)) {
        if (!names->contains(name))
            names->append(name);
    }
    return OMRAResult::kSuccess;
}

QString OMRACupsBackend::printerIdentity(const QString& name) const
{
    if (m_queues.contains(name))
        return QStringLiteral("queue:") + name;
    for (const auto& [directName, uri] : std::as_const(m_direct)) {
        if (directName == name)
            return QStringLiteral("direct:") + uri;
    }
    return QString();
}

std::unique_ptr<OMRAPrinterDriver> OMRACupsBackend::openPrinter(const QString& name)
{
    std::unique_ptr<platform::print::CupsPrinter> printer;
    if (m_queues.contains(name)) {
        printer = platform::print::CupsPrinter::queue(name);
    } else {
        for (const auto& [directName, uri] : std::as_const(m_direct)) {
            if (directName == name)
                printer = platform::print::CupsPrinter::direct(name, uri);
        }
    }
    if (!printer)
        return nullptr;
    return std::make_unique<OMRACupsDriver>(std::move(printer));
}
