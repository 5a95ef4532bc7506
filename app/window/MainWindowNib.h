// The main window's layout ("MainWindow"): the window with its content background, the main
// view (where the split view goes), the control bar at the bottom with the information
// panel's switch, the navigation button and the control-view area, the main menu and the
// splash window. The host controller wires the actions.
#pragma once

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class ApplicationView;
class GXHUDButton;
class MainWindow;
class PlaceHolderView;
class QAction;
class QMenu;
class QWidget;
class SplashWindow;

class MainWindowNib {
public:
    static constexpr int kControlBarHeight = 32;

    // Builds the window and everything above. The window is owned by the caller (it owns
    // its children); the splash window is a window of its own.
    static std::unique_ptr<MainWindowNib> load();
    ~MainWindowNib();

    MainWindow* window = nullptr;
    ApplicationView* content = nullptr;
    PlaceHolderView* mainView = nullptr;
    QWidget* controlBar = nullptr;
    QWidget* infoControlArea = nullptr;
    GXHUDButton* infoButton = nullptr;
    GXHUDButton* selectMenuButton = nullptr;
    PlaceHolderView* placeControlView = nullptr;

    QMenu* applicationMenu = nullptr;
    QAction* aboutItem = nullptr;
    QAction* openFolderItem = nullptr;
    QAction* fullScreenItem = nullptr;
    QAction* preferencesItem = nullptr;
    QAction* quitItem = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* manualItem = nullptr;
    // The navigation menu and its two items; inserted into the main menu by the controller.
    QMenu* navigationMenu = nullptr;
    QAction* showNavigationItem = nullptr;
    QAction* showNavigationAtLaunchItem = nullptr;

    QPointer<SplashWindow> splashWindow;

    // Called when the control bar changes its size, so that its areas are laid out again.
    std::function<void()> controlBarResized;

private:
    MainWindowNib() = default;
};
