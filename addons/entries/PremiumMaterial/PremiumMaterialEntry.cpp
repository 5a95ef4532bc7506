/*
 * Registers the premium material entry under AddOnEntry; its control class is found by its string
 * name.
 */
#include "addons/entries/PremiumMaterial/PremiumMaterialEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PremiumMaterialEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> PremiumMaterialEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("PremiumMaterialActionControl"));
}
