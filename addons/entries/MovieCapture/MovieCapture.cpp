/*
 * Registers the entry, which names its movie-only control as text the compiler does not check.
 */
#include "addons/entries/MovieCapture/MovieCapture.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MovieCapture, AddOnEntry)

QList<std::shared_ptr<ActionControl>> MovieCapture::getActionControls()
{
    return getActionControlsWithClassName(QStringLiteral("MovieCaptureActionControl"));
}
