// The bundle of this library (Frameworks/kslmqcommon.framework): its localised strings and
// other resources.
#pragma once

#include <memory>

namespace platform {
class Bundle;
}

namespace commonframework {

std::shared_ptr<platform::Bundle> bundle();

} // namespace commonframework
