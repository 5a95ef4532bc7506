/*
 * Registers the entry and requests its actions by the name under which the theme-dependent control
 * is registered.
 */
#include "addons/entries/MovieLayoutPrint/MovieLayoutPrintEntry.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MovieLayoutPrintEntry, AddOnEntry)

QList<std::shared_ptr<ActionControl>> MovieLayoutPrintEntry::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("MovieLayoutPrintActionControl"));
}
