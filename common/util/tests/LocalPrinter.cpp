/*
 * Brings up the printer, then a scheduler whose queues point at it, and redirects the CUPS
 * environment last; the first step to fail leaves its reason in m_failure and ends the set-up.
 */
#include "LocalPrinter.h"

#include <QDir>

LocalPrinter::LocalPrinter(const std::vector<Queue>& queues)
{
    QString missing;
    if (!testsupport::IppTestPrinter::isAvailable(&missing) || !testsupport::PrivateCupsd::isAvailable()) {
        m_failure = (missing.isEmpty() ? QStringLiteral("cupsd") : missing) + QStringLiteral(" is not installed (scripts/install-deps)");
        return;
    }
    if (!m_client.isValid() || !QDir(m_client.path()).mkpath(QStringLiteral("home"))) {
        m_failure = QStringLiteral("no temporary folder");
        return;
    }
    if (!m_printer.start(&m_failure))
        return;
    QList<testsupport::PrivateCupsd::Queue> raw;
    for (const Queue& queue : queues)
        raw.append({queue.name, m_printer.uri(), queue.info, queue.isDefault});
    if (!m_cupsd.start(raw, &m_failure))
        return;
    m_env.set("CUPS_SERVER", m_cupsd.server());
    m_env.set("CUPS_SERVERROOT", m_client.path());
    m_env.set("HOME", m_client.filePath(QStringLiteral("home")));
    // Either variable would take precedence over the queue marked as default.
    m_env.unset("LPDEST");
    m_env.unset("PRINTER");
}
