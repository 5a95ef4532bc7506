/*
 * Binds a menu action to a shared ActionControl and answers whether that control can run on a
 * selection. applyActionControl checks the kind before it stores anything; canExecute stores the
 * selection, then queries the bound control. Control and selection share one mutex, held just for
 * the copy or assignment in each accessor.
 */
#include "controls/hud/GXMenuItem.h"

#include "controls/hud/GXActionControlAttributes.h"

namespace attrs = GXActionControlAttributes;

GXMenuItem::GXMenuItem(QObject* parent)
    : QAction(parent)
{
}

GXMenuItem::~GXMenuItem() = default;

std::shared_ptr<ActionControl> GXMenuItem::findActionControl(const QList<std::shared_ptr<ActionControl>>& controls,
                                                             const QString& liaisonType)
{
    return attrs::findActionControl(controls, liaisonType, attrs::kMenu);
}

bool GXMenuItem::applyActionControl(const std::shared_ptr<ActionControl>& control)
{
    const auto attributes = attrs::attributesOf(control.get());
    if (!attributes || attrs::stringOf(*attributes, ActionControl::kControlType) != QLatin1String(attrs::kMenu))
        return false;
    setActionControl(control);
    setText(attrs::stringOf(*attributes, ActionControl::kCaption));
    return true;
}

bool GXMenuItem::canExecute(const QVariantList& selectedObjects)
{
    setSelectedObjects(selectedObjects);
    // The local shared_ptr keeps the control alive through the query even if another thread
    // rebinds the entry. The lock is already released here, so a control that calls back into this
    // entry does not block on the mutex.
    const auto control = actionControl();
    if (!control)
        return false;
    bool result = false;
    // result starts as false, so a query that succeeds without writing it counts as a refusal.
    return control->canExecute(selectedObjects, &result) == kStatusOK && result;
}

std::shared_ptr<ActionControl> GXMenuItem::actionControl() const
{
    std::lock_guard guard(m_lock);
    return m_actionControl;
}

void GXMenuItem::setActionControl(std::shared_ptr<ActionControl> control)
{
    std::lock_guard guard(m_lock);
    m_actionControl = std::move(control);
}

QVariantList GXMenuItem::selectedObjects() const
{
    std::lock_guard guard(m_lock);
    return m_selectedObjects;
}

void GXMenuItem::setSelectedObjects(const QVariantList& objects)
{
    std::lock_guard guard(m_lock);
    m_selectedObjects = objects;
}
