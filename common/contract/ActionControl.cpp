/*
 * Turns one item of an add-on's entry plist into a map of attributes that a host can query. The
 * map is built in full from the item and the strings and images of the class's bundle, and only
 * then replaces the old one under the lock. Readers take a copy under the same lock, so they see
 * either the old set or the new one, never a mixture. Comparison of two controls works on such
 * copies, and image lookup by name uses the bundle without touching the map.
 */
#include "common/contract/ActionControl.h"

#include "common/contract/EntryPlistReading.h"
#include "common/image/ResourceImage.h"
#include "common/image/ResourceImageCache.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <typeinfo>

LUMENO_REGISTER_CLASS(ActionControl, platform::Object)

namespace {

const char* const kImageKeys[] = { "IconImage", "IconImageMouseOver", "IconImageButtonDown", "IconImageDisable",
                                   "IconImageHold" };
const char* const kSubImageKeys[] = { "SubIconImage", "SubIconImageMouseOver", "SubIconImageButtonDown",
                                      "SubIconImageDisable", "SubIconImageHold" };

// The match is exact and case-sensitive; a missing type counts as one without sub entries.
bool hasSubEntries(const QString& controlType)
{
    return controlType == QLatin1String("ButtonMenu") || controlType == QLatin1String("Menu")
        || controlType == QLatin1String("TreeNode");
}

// The code of the first character's low eight bits taken as a signed byte and widened, as the
// hosts have always read accelerators: an ASCII letter gives its code.
qulonglong acceleratorOf(const QString& text)
{
    // The text must not be empty, which the caller checks. 'A' gives 65. U+00E9 has the low byte
    // 0xE9, which is -23 as a signed byte and widens to 18446744073709551593. U+0141 keeps only
    // 0x41 and so gives 65 as well.
    const auto low = static_cast<signed char>(text.at(0).unicode() & 0xFF);
    return static_cast<qulonglong>(static_cast<qlonglong>(low));
}

} // namespace

StatusCode ActionControl::attributes(QVariantMap* out) const
{
    if (!out)
        return kStatusInvalidArgument;
    std::lock_guard guard(m_lock);
    *out = m_attributes;
    return kStatusOK;
}

// The base accepts every selection, an empty one included.
StatusCode ActionControl::canExecute(const QVariantList&, bool* result)
{
    if (!result)
        return kStatusInvalidArgument;
    *result = true;
    return kStatusOK;
}

QImage ActionControl::getImageResource(const QString& name) const
{
    if (name.isEmpty())
        return {};
    const auto bundle = resourceBundle();
    if (!bundle)
        return {};
    const QString path = bundle->pathForResource(name);
    // An empty name, a class without a bundle and an unknown resource all end in a null image, so
    // callers need only one check.
    return path.isEmpty() ? QImage() : ResourceImageCache::image(path);
}

std::shared_ptr<platform::Bundle> ActionControl::resourceBundle() const
{
    return platform::Bundle::bundleForClass(className());
}

bool ActionControl::makeAttributesWithDictionary(const QVariantMap& item)
{
    const auto bundle = resourceBundle();
    if (!bundle || !entryplist::hasDictionary(item, QStringLiteral("ActionControl")))
        return false;
    const QVariantMap source = entryplist::dictionary(item, QStringLiteral("ActionControl"));

    QVariantMap attributes;
    // Empty values are never stored, here or in the helpers below: a key absent from the
    // attributes means the plist had nothing usable for it.
    auto copyString = [&](const char* key) {
        const QString value = entryplist::string(source, QLatin1String(key));
        if (!value.isEmpty())
            attributes.insert(QLatin1String(key), value);
    };
    // The plist value is a key into the bundle's strings, not the text to show.
    auto localized = [&](const char* key) {
        const QString textKey = entryplist::string(source, QLatin1String(key));
        if (textKey.isEmpty())
            return;
        const QString text = bundle->localizedString(textKey);
        if (!text.isEmpty())
            attributes.insert(QLatin1String(key), text);
    };
    // Stores a number rather than text. The check for an empty translation is also what allows
    // acceleratorOf() to read the first character.
    auto accelerator = [&](const char* key) {
        const QString textKey = entryplist::string(source, QLatin1String(key));
        if (textKey.isEmpty())
            return;
        const QString text = bundle->localizedString(textKey);
        if (!text.isEmpty())
            attributes.insert(QLatin1String(key), acceleratorOf(text));
    };
    auto image = [&](const char* key) {
        const QString name = entryplist::string(source, QLatin1String(key));
        if (name.isEmpty())
            return;
        const QString path = bundle->pathForResource(name);
        // Decoded when a control first paints it or reads it as a QImage: an add-on's many
        // icons are mostly for views the window does not show yet. A file that is not an
        // image is left out as before; only its header is read for that.
        const ResourceImage picture = path.isEmpty() ? ResourceImage() : ResourceImage::fromFile(path);
        if (!picture.isNull())
            attributes.insert(QLatin1String(key), QVariant::fromValue(picture));
    };

    const QString controlType = entryplist::string(source, QLatin1String(kControlType));
    copyString(kControlType);
    copyString(kActionInterface);
    copyString(kClassName);
    localized(kCaption);
    accelerator(kAccelerator);
    for (const char* key : kImageKeys)
        image(key);
    // For other control types the sub caption and sub accelerator are dropped even when the plist
    // has them. The sub images below are read for every type.
    if (hasSubEntries(controlType)) {
        localized(kSubCaption);
        accelerator(kSubAccelerator);
    }
    for (const char* key : kSubImageKeys)
        image(key);
    copyString(kLiaisonActionType);
    copyString(kAddOnId);
    localized(kToolTip);

    QVariantMap options;
    for (const QVariant& entry : entryplist::list(source, QLatin1String(kOptions))) {
        const QVariantMap option = entryplist::dictionary(entryplist::item(entry), QStringLiteral("Option"));
        // The test is for a null key, so a key that is present but empty passes. The value only
        // has to exist; its content is not checked.
        const QString key = entryplist::string(option, QStringLiteral("OptionKey"));
        // An incomplete option says nothing the host could act on: it is skipped.
        if (key.isNull() || !option.contains(QStringLiteral("OptionValue")))
            continue;
        QVariant value = option.value(QStringLiteral("OptionValue"));
        // Only the exact strings "true" and "false" become booleans. "True" or "1" stays a string,
        // and values of other types pass through unchanged. If a key occurs twice, the later
        // option wins.
        if (value.metaType().id() == QMetaType::QString) {
            if (value.toString() == QLatin1String("true"))
                value = true;
            else if (value.toString() == QLatin1String("false"))
                value = false;
        }
        options.insert(key, value);
    }
    if (!options.isEmpty())
        attributes.insert(QLatin1String(kOptions), options);

    // The lock is taken only now, so no reader waits while the bundle is searched and image
    // headers are read. The map is replaced whole, and no key of an earlier item survives.
    std::lock_guard guard(m_lock);
    m_attributes = attributes;
    return true;
}

bool ActionControl::isEqual(const platform::Object* other) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    const QString mine = className();
    const QString theirs = other->className();
    // The order of the operands matters: the other object may be of a subclass, but a subclass
    // object does not accept a plain base object as its equal. When either class name is empty,
    // the exact C++ types must match instead.
    const bool sameKind = (!mine.isEmpty() && !theirs.isEmpty()) ? platform::ClassRegistry::isKindOf(theirs, mine)
                                                                 : typeid(*other) == typeid(*this);
    const auto* control = dynamic_cast<const ActionControl*>(other);
    if (!sameKind || !control)
        return false;
    // Each call locks its own object and lets go before returning. The two locks are never held
    // together, so two threads comparing the same pair in opposite order cannot deadlock.
    return attributesDictionary() == control->attributesDictionary();
}

QVariantMap ActionControl::attributesDictionary() const
{
    std::lock_guard guard(m_lock);
    return m_attributes;
}
