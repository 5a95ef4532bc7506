/*
 * Registers the entry; its actions are looked up by the control's class name.
 */
#include "addons/entries/Artlet/ArtletEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ArtletEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> ArtletEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("ArtletActionControl"));
}
