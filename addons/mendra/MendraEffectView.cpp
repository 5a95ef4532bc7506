/*
 * Registers a MendraView whose only override selects the engine's effect flag.
 */
#include "addons/mendra/MendraEffectView.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MendraEffectView, MendraView)

uint32_t MendraEffectView::mendraFlag() const
{
    return kMendraFlagEffect;
}
