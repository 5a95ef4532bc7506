// One add-on action as a menu entry. The entry takes its title from the action's caption;
// what it does when chosen is the owner's (connect to triggered()). While the owner
// validates its menu (aboutToShow) it asks canExecute() with the current selection and
// enables the entry by the answer:
//
//     item->setEnabled(item->canExecute(selection));
#pragma once

#include <QAction>
#include <QList>
#include <QVariantList>

#include <memory>
#include <mutex>

class ActionControl;

class GXMenuItem : public QAction {
    Q_OBJECT
public:
    explicit GXMenuItem(QObject* parent = nullptr);
    ~GXMenuItem() override;

    // The first control of kind "Menu" whose non-empty liaison type equals `liaisonType`.
    static std::shared_ptr<ActionControl> findActionControl(const QList<std::shared_ptr<ActionControl>>& controls,
                                                            const QString& liaisonType);

    // Binds the entry to a control of kind "Menu" and takes its caption as the title. A null
    // control, a failed attribute query or another kind answers false and changes nothing.
    bool applyActionControl(const std::shared_ptr<ActionControl>& control);
    // Keeps `selectedObjects`; true only when a control is bound and says it can run on them
    // (a failing query counts as a refusal).
    bool canExecute(const QVariantList& selectedObjects);

    std::shared_ptr<ActionControl> actionControl() const;
    void setActionControl(std::shared_ptr<ActionControl> control);
    QVariantList selectedObjects() const;
    void setSelectedObjects(const QVariantList& objects);

private:
    mutable std::mutex m_lock;
    std::shared_ptr<ActionControl> m_actionControl;
    QVariantList m_selectedObjects;
};
