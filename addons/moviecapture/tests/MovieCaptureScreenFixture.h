// The add-on as the host runs it in the screen tests: its main object over a stand-in host in
// a temporary home, alerts kept instead of shown, and the window the host puts the add-on's
// screen and control bar in.
#pragma once

#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCaptureFrameCapture.h"
#include "addons/moviecapture/MovieCaptureMain.h"
#include "addons/moviecapture/MovieCapturePlayerView.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureView.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "addons/moviecapture/tests/MovieCaptureFixtures.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLayout>
#include <QMenu>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace mctest {

// Runs the event loop until `done` answers true; false when `ms` went by first.
inline bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

template <class Host = StubHost>
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.dataRoot = home.file(QStringLiteral("data"));
        host.temporaryRoot = home.file(QStringLiteral("tmp"));
        MovieCaptureUtility::setMessageHandlerForTesting([this](const QString& text, bool) {
            alerts.append(text);
            return 1;
        });
        MovieCaptureRemoconWindow::resetPlacementForTesting();
        main.initialize(&host);
        window.resize(windowSize);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    void TearDown() override
    {
        main.unInitialize();
        MovieCaptureUtility::setMessageHandlerForTesting({});
        MovieCaptureUtility::setDiraVudeIF(nullptr);
    }

    // The host's calls once the view has its data source: the screen (and the control bar when
    // `withControlBar`) built into the window and shown. The view's answer to createView().
    StatusCode showView(MovieCaptureView* view, bool withControlBar = true)
    {
        QWidget* screen = nullptr;
        QWidget* bar = nullptr;
        QMenu* menu = nullptr;
        const StatusCode status = view->createView(&window, &screen, &bar, &menu);
        if (status != 0)
            return status;
        window.layout()->addWidget(screen);
        if (withControlBar)
            window.layout()->addWidget(bar);
        window.show();
        view->notifyViewAdded();
        return status;
    }
    // Waits, 10 s at most, for the player to show its first frame and to take captures (once
    // the movie's frame times are read).
    bool waitUntilReady()
    {
        return waitFor([this] {
            return player()->playerView()->avPlayerView()->isReadyForDisplay()
                   && player()->remoconWindow()->singleCaptureButton()->isEnabled();
        });
    }
    // Waits for the player to show the frame its last step or seek asked for (its frames are
    // decoded on a thread of their own and follow the call).
    bool settled()
    {
        return waitFor([this] {
            const platform::MoviePlayer* movie = player()->playerView()->avPlayerView()->player();
            return !movie || !movie->isBusy();
        });
    }
    // Waits for the single captures asked for to reach the strip (their frames are decoded on
    // a thread of their own).
    bool captured()
    {
        return waitFor([this] { return !player()->frameCapture()->isCapturing(); });
    }
    void leave(MovieCaptureView* view)
    {
        view->canDestroyView();
        view->destroyView();
        view->unInitialize();
        main.releaseInterface(view);
    }
    MovieCapturePlayerViewController* player() { return MovieCaptureViewController::sharedController()->playerViewController(); }

    QSize windowSize { 1000, 720 };
    testsupport::TempHome home;
    Host host;
    MovieCaptureMain main;
    QWidget window;
    QStringList alerts;
};

} // namespace mctest
