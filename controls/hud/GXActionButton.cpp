/*
 * Binds a HUD button to an add-on action and shows that action's attributes on it.
 * applyActionControl checks the attributes before it stores the control and copies caption, icons
 * and tooltip. setSelectedObjects later asks the stored control whether it can run on the
 * selection. The mutex covers the control pointer alone, not the selected objects.
 */
#include "controls/hud/GXActionButton.h"

#include "controls/hud/GXActionButtonCell.h"
#include "controls/hud/GXActionControlAttributes.h"

namespace attrs = GXActionControlAttributes;

GXActionButton::GXActionButton(QWidget* parent)
    : GXHUDButton(std::make_unique<GXActionButtonCell>(), parent)
{
}

GXActionButton::~GXActionButton() = default;

std::shared_ptr<ActionControl> GXActionButton::findActionControl(const QList<std::shared_ptr<ActionControl>>& controls,
                                                                 const QString& liaisonType)
{
    return attrs::findActionControl(controls, liaisonType, attrs::kButton);
}

bool GXActionButton::applyActionControl(const std::shared_ptr<ActionControl>& control)
{
    const auto attributes = attrs::attributesOf(control.get());
    if (!attributes || attrs::stringOf(*attributes, ActionControl::kControlType) != QLatin1String(attrs::kButton))
        return false;
    setActionControl(control);
    setText(attrs::stringOf(*attributes, ActionControl::kCaption));
    // Known to assistive tools (and the journey probe) by its caption.
    setAccessibleName(text());
    setPartsImage(attrs::partsImageOf(*attributes));
    if (attributes->contains(QLatin1String(ActionControl::kToolTip)))
        setToolTip(attrs::stringOf(*attributes, ActionControl::kToolTip));
    return true;
}

std::shared_ptr<ActionControl> GXActionButton::actionControl() const
{
    std::lock_guard guard(m_lock);
    return m_actionControl;
}

void GXActionButton::setActionControl(std::shared_ptr<ActionControl> control)
{
    std::lock_guard guard(m_lock);
    m_actionControl = std::move(control);
}

void GXActionButton::setSelectedObjects(const QVariantList& objects)
{
    m_selectedObjects = objects;
    // Holds its own shared reference, so the action outlives the query even if it is replaced
    // meanwhile, and the lock is already released when canExecute runs.
    const auto control = actionControl();
    // The enabled state stays as it was here; binding a control later does not query it until the
    // next call.
    if (!control || !m_useCanExecute)
        return;
    bool result = false;
    setEnabled(control->canExecute(objects, &result) == kStatusOK && result);
}
