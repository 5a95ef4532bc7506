// One button that offers several add-on actions in a menu. The button shows the first of
// them; pressing it opens the menu over the button's lower right, and choosing an entry
// records that action and tells the delegate. With useCanExecute an entry is enabled only
// while its action can run on the selected objects.
#pragma once

#include "controls/hud/GXHUDButton.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <mutex>

class ActionControl;
class GXActionPopupButton;
class QAction;
class QMenu;

// Told after the user chose an entry, from the event loop once the menu is done with it (so
// the delegate may destroy the button); selectedAcionControl() and selectedLiaisonType() then
// name it.
class GXActionPopupButtonDelegate {
public:
    virtual ~GXActionPopupButtonDelegate() = default;
    virtual void actionPopupButtonMenuDidSelect(GXActionPopupButton* /*button*/) {}
};

class GXActionPopupButton : public GXHUDButton {
    Q_OBJECT
public:
    explicit GXActionPopupButton(QWidget* parent = nullptr);
    ~GXActionPopupButton() override;

    // Not held; the owner clears it before the delegate goes away.
    GXActionPopupButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(GXActionPopupButtonDelegate* delegate) { m_delegate = delegate; }

    // Builds the menu: for each liaison type in order, the first control of kind "ButtonMenu"
    // with that type (types without one are left out). The button shows the first action
    // found. False, and nothing changed, when either list is empty; false when no action
    // was found.
    bool applyActionControl(const QList<std::shared_ptr<ActionControl>>& controls, const QStringList& liaisonTypes);

    // The actions of the menu in menu order; an entry's tag is its index here.
    QList<std::shared_ptr<ActionControl>> actionControlArray() const;
    void setActionControlArray(const QList<std::shared_ptr<ActionControl>>& controls);
    // The action chosen last (cleared when the button is pressed again).
    std::shared_ptr<ActionControl> selectedAcionControl() const;
    void setSelectedAcionControl(std::shared_ptr<ActionControl> control);
    QString selectedLiaisonType() const;
    void setSelectedLiaisonType(const QString& type);
    QVariantList selectedObjects() const;
    void setSelectedObjects(const QVariantList& objects);
    bool useCanExecute() const { return m_useCanExecute; }
    void setUseCanExecute(bool use) { m_useCanExecute = use; }

    // The installed menu; null before a successful applyActionControl().
    QMenu* menu() const { return m_menu; }
    // The entry's tag: its action's index in actionControlArray(), -1 for a foreign entry.
    static int tagOf(const QAction* item);
    // Whether the entry is enabled when the menu opens.
    bool validateMenuItem(const QAction* item) const;
    // Records the entry's action and tells the delegate.
    void menuSelectAction(QAction* item);
    // Clears the last choice and opens the menu at menuLocation().
    void buttonDownAction();
    // Where the menu opens, in the button's coordinates, for a menu font of `fontSize`
    // points: (w - 25, h - (n * (fontSize + 5) + 10) - 30) for n entries.
    QPointF menuLocation(double fontSize) const;
    // The size of the font menus are drawn in, which stands for the menu-bar font.
    static double menuBarFontSize();

protected:
    // The action menu is not also the button's context menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void validateMenu();

    GXActionPopupButtonDelegate* m_delegate = nullptr;
    mutable std::mutex m_lock;
    QList<std::shared_ptr<ActionControl>> m_actionControlArray;
    std::shared_ptr<ActionControl> m_selectedAcionControl;
    QString m_selectedLiaisonType;
    QVariantList m_selectedObjects;
    bool m_useCanExecute = false;
    QMenu* m_menu = nullptr;
    bool m_targetsSelf = false;
};
