// The main menu: every item disabled while the window is (each given back its own state
// after), the shown view's menu in the bar, and the actions of the host's own items
// (the navigation window, preferences, help, about, open folder, full screen).
#include "app/controller/DiraVudeController.h"

#include "app/common/DialogLook.h"
#include "app/common/HostBundle.h"
#include "app/navigationwindow/NavigationWindowController.h"
#include "app/preferences/PreferenceController.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/tree/IGlobalMenuTree.h"
#include "app/viewstack/RightPaneViewStack.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowNib.h"
#include "app/window/ManualWindow.h"

#include "common/util/GXCommonResourceProvider.h"

#include "platform/net/URLConnection.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>

// Turns the items of the main menu off and on together, passes menu lists on to the view stack and
// carries out the host's own menu actions. A disable stores what each item's state was, and the
// enable that follows replays that list and empties it, so an enable with no disable before it
// changes nothing. The help action hands its network check to m_helpCheck and takes the result
// back on the application's thread. Quitting sets m_helpCheckCancelled and then waits for
// m_helpCheck, so both members must outlast a running check.
void DiraVudeController::setEnabledMenuItem(bool enabled)
{
    QMenuBar* bar = mainMenu();
    if (!bar)
        return;
    if (!enabled) {
        // A second disable would record the items as already off, and the enable after it would
        // then leave them off for good.
        if (m_menusDisabled)
            return;
        m_menusDisabled = true;
        m_disabledMenuItems.clear();
        for (QAction* top : bar->actions()) {
            // Only the direct items of each top menu are recorded; an entry of the bar without a
            // menu keeps its state.
            if (!top->menu())
                continue;
            for (QAction* item : top->menu()->actions()) {
                // The state is read before it is overwritten: items that were on and off are
                // stored as true and false, both go off, and the enable gives back true and false.
                m_disabledMenuItems.append({ item, item->isEnabled() });
                item->setEnabled(false);
            }
        }
        return;
    }
    if (!m_menusDisabled)
        return;
    m_menusDisabled = false;
    for (const auto& [item, wasEnabled] : std::as_const(m_disabledMenuItems)) {
        if (item)
            item->setEnabled(wasEnabled);
    }
    m_disabledMenuItems.clear();
}

void DiraVudeController::setAddOnMenu(const QList<QPointer<QAction>>& menu)
{
    m_viewStack->setAddOnMenu(menu);
}

void DiraVudeController::removeAddOnMenu()
{
    m_viewStack->removeAddOnMenu();
}

bool DiraVudeController::isNavigationWindowShowAtStarted() const
{
    // Without settings the answer is true.
    return !m_diraVudeSettings || m_diraVudeSettings->showAtStarted();
}

void DiraVudeController::changeNavigationWindowShowSetting()
{
    if (!m_diraVudeSettings)
        return;
    m_diraVudeSettings->setShowAtStarted(!m_diraVudeSettings->showAtStarted());
    if (m_nib)
        m_nib->showNavigationAtLaunchItem->setChecked(m_diraVudeSettings->showAtStarted());
}

void DiraVudeController::showNavigationWindow()
{
    NavigationWindowController navigation(*this);
    // Until launching has finished, the window is told that it belongs to the start.
    navigation.setIsStartup(!m_isAppDidFinishLaunching);
    navigation.showModalNavigationWindow(isNavigationWindowShowAtStarted());
}

void DiraVudeController::prefereceSettingAction()
{
    PreferenceController preferences(*this);
    preferences.setCurrentSettings(m_preferenceSettings);
    preferences.setDefaultSettings(defaultPreferenceSettings());
    preferences.openPreferenceWindow();
}

void DiraVudeController::showHelpAction()
{
    const QUrl manual(GXCommonResourceProvider::currentWebManualRedirectURLStringTop());
    // An opener that is set takes over entirely: no manual window and no check of the address.
    if (m_urlOpener) {
        m_urlOpener(manual);
        return;
    }
    // The installed manual shows at once; the online help opens in the browser only once its
    // address has answered, and the window says when it cannot be reached.
    if (m_manualWindow) {
        // A manual window that exists is only brought forward; no second check starts.
        m_manualWindow->show();
        m_manualWindow->raise();
        m_manualWindow->activateWindow();
        return;
    }
    auto* window = new ManualWindow(mainWindow());
    m_manualWindow = window;
    window->setStatus(HostBundle::text("ManualLooking").arg(manual.host()));
    window->show();
    // The window may be destroyed before the answer comes. The pointer is then null and the status
    // is skipped, but an address that answered still opens.
    QPointer<ManualWindow> shown(window);
    const std::atomic<bool>* cancelled = &m_helpCheckCancelled;
    m_helpCheck.start([manual, shown, cancelled] {
        platform::URLRequest request(manual, 10.0);
        request.httpMethod = "HEAD";
        platform::URLResponse response;
        platform::URLError error;
        QByteArray body;
        // A status of 200 or 302 counts as answered; 404 does not, nor does 0.
        const bool answered = platform::URLConnection::sendSynchronousRequest(request, &response, &body, &error, cancelled)
            && response.statusCode > 0 && response.statusCode < 400;
        // The program is quitting: nobody waits for the answer.
        if (cancelled->load())
            return;
        // The error's own message comes first; without one, a 404 gives "HTTP 404".
        const QString reason = answered ? QString()
            : !error.message.isEmpty() ? error.message
                                       : QStringLiteral("HTTP %1").arg(response.statusCode);
        // Widgets may be touched only on the application's thread, so the result is queued there
        // from the worker.
        QMetaObject::invokeMethod(qApp, [manual, shown, answered, reason] {
            if (answered)
                QDesktopServices::openUrl(manual);
            if (shown)
                shown->setStatus(answered ? HostBundle::text("ManualOpened")
                                          : HostBundle::text("ManualUnreachable").arg(manual.host(), reason));
        });
    });
}

void DiraVudeController::aboutAction()
{
    QMessageBox::about(mainWindow(), HostBundle::text("MenuAbout"),
                       HostBundle::text("AboutText").arg(GXCommonResourceProvider::currentApplicationVersionString()));
}

void DiraVudeController::openFolderAction()
{
    const QString folder = DialogLook::chooseFolder(mainWindow(), HostBundle::text("OpenFolderTitle"), selectedNodeFullPath());
    if (folder.isEmpty())
        return;
    IGlobalMenuTree* navigation = tree();
    // The folder already selected: the screen over the folder view (asked first) gives way to it.
    if (navigation && QDir::cleanPath(folder) == selectedNodeFullPath() && navigation->showSelectedFolderAgain())
        return;
    // Cleared before the selection, since a refusal left from an earlier attempt would hide the
    // warning for a real failure.
    m_leavingRefused = false;
    const bool shown = navigation && navigation->selectPathFinderTree(folder, true);
    // The person chose to stay on the screen shown: nothing failed.
    if (!shown && !m_leavingRefused)
        QMessageBox::warning(mainWindow(), HostBundle::text("OpenFolderTitle"),
                             HostBundle::text("OpenFolderFailed").arg(QDir::toNativeSeparators(folder)));
}

void DiraVudeController::fullScreenAction()
{
    QWidget* window = m_nib->window;
    // The exclusive or flips the full-screen bit alone, so a maximized window stays maximized
    // afterwards: 2 becomes 6, then 2 again.
    window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

bool DiraVudeController::isOnlyBaseMenuDisplay()
{
    return m_viewStack->isOnlyBaseMenuDisplay();
}

void DiraVudeController::changeMenu(const QList<QPointer<QAction>>& menu)
{
    m_viewStack->changeMenu(menu);
}

QList<QPointer<QAction>> DiraVudeController::folderViewMenu()
{
    FolderViewPlaceholder* folder = folderView();
    // With no folder view the menu is an empty list.
    return folder ? folder->menuItems() : QList<QPointer<QAction>>();
}

