// The navigation window ("NavigationWindow"): a modal start page of large buttons in five
// rows (two print rows, file management, scanning, premium content), one button per action
// control of kind "NavigationSelect" (opens a node of the tree) or "NavigationCreate"
// (starts a new work of a print add-on), from every add-on and from the folder view.
// Choosing a button closes the window and opens its place.
#pragma once

#include "controls/hud/GXActionButton.h"
#include "common/ui/ModalWindowController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class ActionControl;
class DiraVudeController;
class GXActionButtonView;
class GXHUDButton;
class QLabel;

class NavigationWindowController : public ModalWindowController {
public:
    static constexpr qint32 kLargestPriority = 0x7FFFFFFF;
    static constexpr int kButtonHeight = 71;
    static constexpr int kButtonWidth = 115;
    static constexpr int kButtonMargin = 10;

    // The five groups, in row order.
    static QStringList groups();

    explicit NavigationWindowController(DiraVudeController& host);
    ~NavigationWindowController() override;

    bool isStartup() const { return m_isStartup; }
    void setIsStartup(bool startup) { m_isStartup = startup; }

    // Runs the window; the chosen button's place is opened afterwards.
    void showModalNavigationWindow(bool showAtStart);
    void cancelButtonAction();
    void functionButttonAction(GXActionButton* sender);
    void changeNavigationWindowShowState();

    // Every add-on's controls in registry order, then the folder view's.
    QList<std::shared_ptr<ActionControl>> navigationControls() const;
    // The buttons of the controls, by group, each row in priority order (a later control
    // goes before earlier ones of the same priority).
    QHash<QString, QList<GXActionButton*>> navigationControlsFromActionControl(
        const QList<std::shared_ptr<ActionControl>>& controls);
    static int indexAtObjectWillInserted(const QList<GXActionButton*>& row, qint32 priority);
    bool isEnable(const std::shared_ptr<ActionControl>& control) const;
    static QString groupId(const QVariantMap& attributes);
    static QString nodeId(const QVariantMap& attributes);
    static qint32 priority(const QVariantMap& attributes);
    void loadViewContents();
    void executeMenu();

    GXActionButtonView* rowView(const QString& group) const;
    GXHUDButton* showAtLaunchButton() const { return m_showAtLaunchButton; }
    GXHUDButton* closeButton() const { return m_closeButton; }
    GXActionButton* actionButton() const { return m_actionButton.data(); }

private:
    DiraVudeController& m_host;
    QHash<QString, GXActionButtonView*> m_rows;
    GXHUDButton* m_showAtLaunchButton = nullptr;
    GXHUDButton* m_closeButton = nullptr;
    GXActionButton* m_prototypeButton = nullptr;
    QPointer<GXActionButton> m_actionButton;
    bool m_isStartup = false;
};
