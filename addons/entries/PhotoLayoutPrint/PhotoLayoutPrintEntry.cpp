/*
 * Registers the photo layout print entry; the control class is named by string, so both names must
 * change together.
 */
#include "addons/entries/PhotoLayoutPrint/PhotoLayoutPrintEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoLayoutPrintEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> PhotoLayoutPrintEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("PhotoLayoutPrintActionControl"));
}
