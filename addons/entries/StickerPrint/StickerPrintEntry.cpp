/*
 * Registers the sticker print entry under AddOnEntry; its control class is found by its string
 * name.
 */
#include "addons/entries/StickerPrint/StickerPrintEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(StickerPrintEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> StickerPrintEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("StickerPrintActionControl"));
}
