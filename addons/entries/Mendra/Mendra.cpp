/*
 * Registers the entry, which reaches its image-only control through the registered class name.
 */
#include "addons/entries/Mendra/Mendra.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(Mendra, AddOnEntry)

QList<std::shared_ptr<ActionControl>> Mendra::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("MendraActionControl"));
}
