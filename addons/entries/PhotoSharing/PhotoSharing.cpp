/*
 * Registers the photo sharing entry under AddOnEntry and requests its actions by control class
 * name.
 */
#include "addons/entries/PhotoSharing/PhotoSharing.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoSharing, AddOnEntry)

QList<std::shared_ptr<ActionControl>> PhotoSharing::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("PhotoSharingActionControl"));
}
