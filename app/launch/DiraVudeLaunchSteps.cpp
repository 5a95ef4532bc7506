/*
 * Stands between the launch code and the host controller. A message from a later start is read at
 * once but served from the event loop, through a call queued on m_context; the other methods hand
 * their arguments and results through unchanged. The object keeps no launch state of its own, so
 * what the router reads back is what the controller answers at that moment.
 */
#include "app/launch/DiraVudeLaunchSteps.h"

#include "app/controller/DiraVudeController.h"
#include "app/launch/ReopenRequest.h"

#include "common/launch/InterprocessMessageReceiver.h"

void DiraVudeLaunchSteps::dataWritten(InterprocessMessageReceiver* receiver)
{
    // Only later starts reach this connection: each is a reopen of the running instance.
    const QString received = receiver ? receiver->getMessage() : QString();
    // Served after the answer to the starting program: a request may open a modal window (the
    // task window), and that program, a menu entry's, must not wait for the window to close.
    QMetaObject::invokeMethod(
        &m_context,
        [this, received] {
            // The string is captured by value, so the receiver is not needed any more when this
            // runs.
            ReopenRequest::restoreWindow(m_controller.mainWindow(), received);
            m_controller.dataWritten(received);
            // While the start is still under way the splash window stays up.
            if (m_controller.isAppDidFinishLaunching())
                m_controller.hideSplashWindow();
        },
        Qt::QueuedConnection);
}

int DiraVudeLaunchSteps::bootingMode() const { return m_controller.bootMode(); }
void DiraVudeLaunchSteps::setBootingMode(int mode) { m_controller.setBootMode(mode); }
QString DiraVudeLaunchSteps::execParamStrings() const { return m_controller.execParamStrings(); }
void DiraVudeLaunchSteps::setExecParamStrings(const QString& options) { m_controller.setExecParamStrings(options); }
void DiraVudeLaunchSteps::surveyStartLMQFromLauncher() { m_controller.surveyStartLMQFromLauncher(); }
// The router looks at both answers: false with jobAlive false as well, in a background process,
// makes it bring up the user interface.
bool DiraVudeLaunchSteps::startBackGroundProcess(bool* jobAlive) { return m_controller.startBackGroundProcess(jobAlive); }
void DiraVudeLaunchSteps::showSplashWindow() { m_controller.showSplashWindow(); }
void DiraVudeLaunchSteps::hideSplashWindow() { m_controller.hideSplashWindow(); }
void DiraVudeLaunchSteps::initializeDiraVudeUIContents() { m_controller.initializeDiraVudeUIContents(); }
// The router hands this answer on to showDiraVudeUI, or 0 when it does not analyse.
int DiraVudeLaunchSteps::analyzeOptions() { return m_controller.analyzeOptions(); }
void DiraVudeLaunchSteps::showMainWindow() { m_controller.showMainWindow(); }
void DiraVudeLaunchSteps::showDiraVudeUI(int optionMode) { m_controller.showDiraVudeUI(optionMode); }
unsigned DiraVudeLaunchSteps::reLaunchOption() { return m_controller.reLaunchOption(); }
void DiraVudeLaunchSteps::setAppDidFinishLaunching(bool finished) { m_controller.setAppDidFinishLaunching(finished); }
void DiraVudeLaunchSteps::showNavigationWindow() { m_controller.showNavigationWindow(); }
bool DiraVudeLaunchSteps::isShowaNavigationWindow() const { return m_controller.isShowaNavigationWindow(); }
void DiraVudeLaunchSteps::setShowaNavigationWindow(bool show) { m_controller.setShowaNavigationWindow(show); }
