/*
 * Registers the presentation entry under AddOnEntry; its control class is found by its string
 * name.
 */
#include "addons/entries/Presentation/PresentationEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PresentationEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> PresentationEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("PresentationActionControl"));
}
