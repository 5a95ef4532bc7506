/*
 * Turns the loosely typed attribute map of an action control into strings, images and icon sets.
 * The look-up queries each control anew through attributesOf() and compares what stringOf() reads
 * from the result; nothing is cached between calls.
 */
#include "controls/hud/GXActionControlAttributes.h"

#include "controls/appearance/GXPartsImage.h"

namespace GXActionControlAttributes {

std::optional<QVariantMap> attributesOf(const ActionControl* control)
{
    if (!control)
        return std::nullopt;
    QVariantMap attributes;
    if (control->attributes(&attributes) != kStatusOK)
        return std::nullopt;
    return attributes;
}

QString stringOf(const QVariantMap& attributes, const char* key)
{
    const QVariant value = attributes.value(QLatin1String(key));
    // No conversion takes place: a number 5 under the key reads as an empty string, not as "5",
    // just like a missing key.
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

QImage imageOf(const QVariantMap& attributes, const char* key)
{
    return ResourceImage::fromVariant(attributes.value(QLatin1String(key))).image();
}

std::shared_ptr<GXPartsImage> partsImageOf(const QVariantMap& attributes)
{
    // Handed on undecoded: each state is decoded when the button first draws it.
    const auto resource = [&attributes](const char* key) {
        return ResourceImage::fromVariant(attributes.value(QLatin1String(key)));
    };
    auto set = std::make_shared<GXPartsImage>();
    set->setNormal(resource("IconImage"));
    set->setSelect(resource("IconImageMouseOver"));
    set->setClick(resource("IconImageButtonDown"));
    set->setHold(resource("IconImageHold"));
    set->setGrayout(resource("IconImageDisable"));
    return set;
}

std::shared_ptr<ActionControl> findActionControl(const QList<std::shared_ptr<ActionControl>>& controls,
                                                 const QString& liaisonType, const char* controlType)
{
    for (const auto& control : controls) {
        const auto attributes = attributesOf(control.get());
        // A control whose query fails is passed over, and the search goes on with the next.
        if (!attributes)
            continue;
        const QString type = stringOf(*attributes, ActionControl::kLiaisonActionType);
        // A missing type reads as empty, so without the first test an empty `liaisonType` would
        // match controls that have none.
        if (type.isEmpty() || type != liaisonType)
            continue;
        if (stringOf(*attributes, ActionControl::kControlType) == QLatin1String(controlType))
            return control;
    }
    return nullptr;
}

} // namespace GXActionControlAttributes
