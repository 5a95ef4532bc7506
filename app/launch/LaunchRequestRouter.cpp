#include "app/launch/LaunchRequestRouter.h"

#include "app/launch/LaunchRequestSteps.h"

#include "common/launch/AnalyzeOption.h"

namespace {

bool isBackground(int mode)
{
    return mode == AnalyzeOption::kBootModeBackgroundJob || mode == AnalyzeOption::kBootModeCleanUp;
}

} // namespace

void LaunchRequestRouter::switchToUserInterface(LaunchRequestSteps& steps, bool analyse)
{
    // First: the splash window turns the event loop, where a background process's quit check
    // may be waiting, and the process is no background one any more.
    steps.setBootingMode(AnalyzeOption::kBootModeUserInterface);
    steps.showSplashWindow();
    steps.initializeDiraVudeUIContents();
    const int optionMode = analyse && !steps.execParamStrings().isEmpty() ? steps.analyzeOptions() : 0;
    steps.showMainWindow();
    steps.showDiraVudeUI(optionMode);
}

void LaunchRequestRouter::dataWritten(LaunchRequestSteps& steps, const QString& received)
{
    steps.setExecParamStrings(received);
    steps.surveyStartLMQFromLauncher();

    const int requested = AnalyzeOption::bootMode(received);
    const int current = steps.bootingMode();
    steps.setShowaNavigationWindow(false);

    if (isBackground(requested)) {
        bool alive = false;
        if (isBackground(current)) {
            if (!steps.startBackGroundProcess(&alive) && !alive) {
                // Nothing left to run in the background: the user interface takes over, with
                // nothing of the request acted on.
                steps.setExecParamStrings(QString());
                switchToUserInterface(steps, false);
                steps.setShowaNavigationWindow(true);
            }
        } else if (current == AnalyzeOption::kBootModeUserInterface) {
            // The job runs beside the user interface, which stays.
            steps.startBackGroundProcess(&alive);
        }
        if (steps.bootingMode() != AnalyzeOption::kBootModeUserInterface) {
            const bool proposalDuringArrangement = requested == AnalyzeOption::kBootModeBackgroundJob
                && current == AnalyzeOption::kBootModeCleanUp;
            steps.setBootingMode(proposalDuringArrangement ? AnalyzeOption::kBootModeBackgroundJob : requested);
        }
    } else if (requested == AnalyzeOption::kBootModeUserInterface) {
        if (isBackground(current)) {
            switchToUserInterface(steps, true);
            steps.setShowaNavigationWindow(true);
        } else if (current == AnalyzeOption::kBootModeUserInterface && !steps.execParamStrings().isEmpty()) {
            steps.reLaunchOption();
        }
    }

    if (steps.isShowaNavigationWindow()) {
        // A background process that turns to the user interface always opens the navigation
        // window, whatever the show-at-start setting says.
        steps.hideSplashWindow();
        steps.setAppDidFinishLaunching(false);
        steps.showNavigationWindow();
        steps.setAppDidFinishLaunching(true);
    }
}
