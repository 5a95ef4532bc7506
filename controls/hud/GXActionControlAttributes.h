// Reading the attributes of an add-on's action control for the widgets that present it: the
// look-up by liaison type shared by the button and the menu item, and the typed reads of
// captions and icons. An attribute query that fails reads as no attributes at all.
#pragma once

#include "common/contract/ActionControl.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class GXPartsImage;

namespace GXActionControlAttributes {

inline constexpr const char* kButton = "Button";
inline constexpr const char* kButtonMenu = "ButtonMenu";
inline constexpr const char* kMenu = "Menu";

// The control's attributes; nothing for a null control or a failed query.
std::optional<QVariantMap> attributesOf(const ActionControl* control);
QString stringOf(const QVariantMap& attributes, const char* key);
// A null image when the key is missing or holds no image.
QImage imageOf(const QVariantMap& attributes, const char* key);
// The five icon keys as a state set: normal, pointer over, pressed, toggled on, disabled.
std::shared_ptr<GXPartsImage> partsImageOf(const QVariantMap& attributes);

// The first control whose liaison type is non-empty and equal to `liaisonType` and whose
// kind is `controlType`; null when there is none.
std::shared_ptr<ActionControl> findActionControl(const QList<std::shared_ptr<ActionControl>>& controls,
                                                 const QString& liaisonType, const char* controlType);

} // namespace GXActionControlAttributes
