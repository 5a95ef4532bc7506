/*
 * Registers the scan entry and filters the data inherited from AddOnEntry, which passes through
 * unchanged unless it claims availability while no scan utility path is found.
 */
#include "addons/entries/Scan/Scan.h"

#include "common/util/ScanUtilityLocator.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(Scan, AddOnEntry)

std::optional<QVariantMap> Scan::getAddOnEntryData()
{
    const std::optional<QVariantMap> data = AddOnEntry::getAddOnEntryData();
    if (!data || !data->contains(QStringLiteral("AddOnEntryData")))
        return data;
    QVariantMap entry = data->value(QStringLiteral("AddOnEntryData")).toMap();
    const QVariant available = entry.value(QStringLiteral("Available"));
    // A missing key or a value other than "true" is passed on as it is; "TRUE" still goes on to
    // the utility check.
    if (!available.isValid() || available.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
        return data;
    if (!ScanUtilityLocator::scanUtilityPath().isEmpty())
        return data;
    entry.insert(QStringLiteral("Available"), QStringLiteral("false"));
    return QVariantMap { { QStringLiteral("AddOnEntryData"), entry } };
}

QList<std::shared_ptr<ActionControl>> Scan::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("ScanActionControl"));
}
