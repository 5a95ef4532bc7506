/*
 * Registers the entry and names the class of its control, with no direct dependency on it.
 */
#include "addons/entries/OCRLink/OCRLink.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(OCRLink, AddOnEntry)

QList<std::shared_ptr<ActionControl>> OCRLink::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("OCRLinkActionControl"));
}
