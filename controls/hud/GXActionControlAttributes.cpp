#include "controls/hud/GXActionControlAttributes.h"

#include "controls/appearance/GXPartsImage.h"

#include <QPixmap>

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
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

QImage imageOf(const QVariantMap& attributes, const char* key)
{
    const QVariant value = attributes.value(QLatin1String(key));
    if (value.metaType().id() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.metaType().id() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    return {};
}

std::shared_ptr<GXPartsImage> partsImageOf(const QVariantMap& attributes)
{
    auto set = std::make_shared<GXPartsImage>();
    set->setNormal(imageOf(attributes, "IconImage"));
    set->setSelect(imageOf(attributes, "IconImageMouseOver"));
    set->setClick(imageOf(attributes, "IconImageButtonDown"));
    set->setHold(imageOf(attributes, "IconImageHold"));
    set->setGrayout(imageOf(attributes, "IconImageDisable"));
    return set;
}

std::shared_ptr<ActionControl> findActionControl(const QList<std::shared_ptr<ActionControl>>& controls,
                                                 const QString& liaisonType, const char* controlType)
{
    for (const auto& control : controls) {
        const auto attributes = attributesOf(control.get());
        if (!attributes)
            continue;
        const QString type = stringOf(*attributes, ActionControl::kLiaisonActionType);
        if (type.isEmpty() || type != liaisonType)
            continue;
        if (stringOf(*attributes, ActionControl::kControlType) == QLatin1String(controlType))
            return control;
    }
    return nullptr;
}

} // namespace GXActionControlAttributes
