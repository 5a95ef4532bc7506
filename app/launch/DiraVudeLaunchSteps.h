// The host controller as the launch-request router and the single-instance connection see
// it: each step forwards to the controller's operation of the same name.
#pragma once

#include "app/launch/LaunchRequestSteps.h"

#include "common/launch/InterprocessMessageReceiverDelegate.h"

#include <QObject>

class DiraVudeController;

class DiraVudeLaunchSteps : public LaunchRequestSteps, public InterprocessMessageReceiverDelegate {
public:
    explicit DiraVudeLaunchSteps(DiraVudeController& controller)
        : m_controller(controller)
    {
    }

    void dataWritten(InterprocessMessageReceiver* receiver) override;

    int bootingMode() const override;
    void setBootingMode(int mode) override;
    QString execParamStrings() const override;
    void setExecParamStrings(const QString& options) override;
    void surveyStartLMQFromLauncher() override;
    bool startBackGroundProcess(bool* jobAlive) override;
    void showSplashWindow() override;
    void hideSplashWindow() override;
    void initializeDiraVudeUIContents() override;
    int analyzeOptions() override;
    void showMainWindow() override;
    void showDiraVudeUI(int optionMode) override;
    unsigned reLaunchOption() override;
    void setAppDidFinishLaunching(bool finished) override;
    bool isShowaNavigationWindow() const override;
    void setShowaNavigationWindow(bool show) override;
    void showNavigationWindow() override;

private:
    DiraVudeController& m_controller;
    // Requests served later go with it.
    QObject m_context;
};
