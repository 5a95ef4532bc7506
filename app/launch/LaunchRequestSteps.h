// What a launch request can make the host do, one step at a time. The host controller carries
// the steps out; LaunchRequestRouter decides which run, in which order, for a request.
#pragma once

#include <QString>

class LaunchRequestSteps {
public:
    virtual ~LaunchRequestSteps() = default;

    // 1 user interface, 2 background job after registration, 3 background job without.
    virtual int bootingMode() const = 0;
    virtual void setBootingMode(int mode) = 0;
    // Null when no request string is held.
    virtual QString execParamStrings() const = 0;
    virtual void setExecParamStrings(const QString& options) = 0;
    // Counts launches that came from the launcher.
    virtual void surveyStartLMQFromLauncher() = 0;

    // Starts the background job the current option string names; `jobAlive` tells whether a
    // job of that kind runs (started before). True when a job was started now.
    virtual bool startBackGroundProcess(bool* jobAlive) = 0;

    // The steps of bringing the user interface up.
    virtual void showSplashWindow() = 0;
    virtual void hideSplashWindow() = 0;
    virtual void initializeDiraVudeUIContents() = 0;
    // 2 when the host or an add-on serves the current option string, else 0.
    virtual int analyzeOptions() = 0;
    virtual void showMainWindow() = 0;
    virtual void showDiraVudeUI(int optionMode) = 0;
    // A request while the user interface runs: carried out, held back or dropped.
    virtual unsigned reLaunchOption() = 0;
    // Set when the navigation window is to open at the end of the current step.
    virtual bool isShowaNavigationWindow() const = 0;
    virtual void setShowaNavigationWindow(bool show) = 0;
    // The navigation window in its start-up form.
    virtual void setAppDidFinishLaunching(bool finished) = 0;
    virtual void showNavigationWindow() = 0;
};
