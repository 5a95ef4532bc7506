// Where the main window goes at start-up, from the saved frame and the screens as they are
// now: the saved frame when it still lies on a screen, else a default frame that fits. A
// pure function of the rectangles, so every screen arrangement can be tried without one.
// Rectangles are in the desktop's top-left coordinates.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class MainWindowFrame {
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kSmallScreenHeight = 545;
    static constexpr int kOffScreenHeight = 713;
    static constexpr int kScreenHeightThreshold = 768;

    struct Screen {
        QRect frame;
        // Without the panels and docks of the desktop.
        QRect visible;
    };

    struct Result {
        QRect frame;
        // The frame is to be centred on the main screen's visible area afterwards.
        bool centre = false;
    };

    // `saved`: the saved frame (a null or degenerate rectangle: none). `screens`: the main
    // screen first; empty when there is none. `nibSize`: the window's own size.
    static Result frameForSavedRect(const QRect& saved, const QList<Screen>& screens, const QSize& nibSize);
    // `frame` with its size kept, centred on `area` (unchanged for an empty area).
    static QRect centred(const QRect& frame, const QRect& area);
    // `frame` no larger than `area` and moved into it (unchanged for an empty area): a screen
    // smaller than the frames above (a small one at a high scale) still shows the whole window.
    static QRect fitted(const QRect& frame, const QRect& area);
};
