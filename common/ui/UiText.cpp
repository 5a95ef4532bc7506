#include "common/ui/UiText.h"

#include "common/util/CommonFramework.h"

#include "platform/core/Bundle.h"

namespace uitext {

QString text(const QString& key)
{
    const std::shared_ptr<platform::Bundle> bundle = commonframework::bundle();
    return bundle ? bundle->localizedString(key) : key;
}

} // namespace uitext
