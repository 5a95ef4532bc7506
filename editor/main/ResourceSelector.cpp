/*
 * Looks a key up in the target class's bundle and then in the framework's, treating a text equal
 * to its key as missing.
 */
#include "editor/main/ResourceSelector.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

// bundleForClass() finds the framework's table by this class name, so it must match the string in
// frameworkLocalizedString.
LUMENO_REGISTER_CLASS(ResourceSelector, platform::Object)

std::unique_ptr<ResourceSelector> ResourceSelector::resourceSelectorWithClass(const QString& className)
{
    auto selector = std::make_unique<ResourceSelector>();
    selector->setTargetClass(className);
    return selector;
}

QString ResourceSelector::loadLocalizedString(const QString& key) const
{
    if (!m_targetClass.isEmpty()) {
        if (const auto bundle = platform::Bundle::bundleForClass(m_targetClass)) {
            const QString text = bundle->localizedString(key);
            // An add-on text identical to its key therefore cannot override the framework's.
            if (text != key)
                return text;
        }
    }
    return frameworkLocalizedString(key);
}

QString ResourceSelector::frameworkLocalizedString(const QString& key)
{
    static const QString self = QStringLiteral("ResourceSelector");
    const auto bundle = platform::Bundle::bundleForClass(self);
    return bundle ? bundle->localizedString(key) : key;
}
