/*
 * Looks a text up in the bundle of a given class; `key` and `fallback` are read as Latin-1, so
 * UTF-8 beyond ASCII would come out garbled.
 */
#include "editor/main/PrintAddOnText.h"

#include "platform/core/Bundle.h"

namespace PrintAddOnText {

QString text(const QString& className, const char* key, const char* fallback)
{
    const auto bundle = platform::Bundle::bundleForClass(className);
    return bundle ? bundle->localizedString(QLatin1String(key), QLatin1String(fallback)) : QLatin1String(fallback);
}

} // namespace PrintAddOnText
