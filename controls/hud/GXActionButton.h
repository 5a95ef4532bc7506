// One add-on action as an icon-over-caption button. The button takes its caption, its five
// state icons and its tooltip from a control of kind "Button"; with useCanExecute it is
// enabled only while the action can run on the selected objects the host hands it.
#pragma once

#include "controls/hud/GXHUDButton.h"

#include <QList>
#include <QVariantList>

#include <memory>
#include <mutex>

class ActionControl;

class GXActionButton : public GXHUDButton {
    Q_OBJECT
public:
    explicit GXActionButton(QWidget* parent = nullptr);
    ~GXActionButton() override;

    // The first control of kind "Button" whose non-empty liaison type equals `liaisonType`.
    static std::shared_ptr<ActionControl> findActionControl(const QList<std::shared_ptr<ActionControl>>& controls,
                                                            const QString& liaisonType);

    // Binds the button to a control of kind "Button". A null control, a failed attribute
    // query or another kind answers false and changes nothing.
    bool applyActionControl(const std::shared_ptr<ActionControl>& control);

    std::shared_ptr<ActionControl> actionControl() const;
    void setActionControl(std::shared_ptr<ActionControl> control);
    QVariantList selectedObjects() const { return m_selectedObjects; }
    // Keeps the objects; with useCanExecute and a bound control, enables the button exactly
    // when the action can run on them (a failing query disables it).
    void setSelectedObjects(const QVariantList& objects);
    bool useCanExecute() const { return m_useCanExecute; }
    void setUseCanExecute(bool use) { m_useCanExecute = use; }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<ActionControl> m_actionControl;
    QVariantList m_selectedObjects;
    bool m_useCanExecute = false;
};
