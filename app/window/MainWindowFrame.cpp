/*
 * Picks the main window's frame by plain rectangle arithmetic. frameForSavedRect makes the choice
 * and says whether the result is to be centred; centred and fitted are separate steps for the
 * caller, centring first. Fitting is still needed after it, since a default frame can be larger
 * than the visible area.
 */
#include "app/window/MainWindowFrame.h"

#include <algorithm>

namespace {

bool insideHorizontally(const QRect& r, const QRect& v)
{
    return r.left() >= v.left() && r.right() <= v.right();
}

bool insideVertically(const QRect& r, const QRect& v)
{
    return r.top() >= v.top() && r.bottom() <= v.bottom();
}

} // namespace

QRect MainWindowFrame::centred(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    return QRect(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2,
                 frame.width(), frame.height());
}

QRect MainWindowFrame::fitted(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    QRect r(frame.topLeft(), frame.size().boundedTo(area.size()));
    // right() is the last column inside, hence the + 1: an area 1920 wide from 0 and a frame 1024
    // wide give 896 as the furthest left edge. The size is cut to the area first, or std::clamp
    // could get an upper bound below its lower one, which is undefined.
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    return r;
}

MainWindowFrame::Result MainWindowFrame::frameForSavedRect(const QRect& saved, const QList<Screen>& screens,
                                                           const QSize& nibSize)
{
    const QRect mainVisible = screens.isEmpty() ? QRect() : screens.first().visible;
    // A saved frame without a width or height (a damaged settings file) would give a window
    // nobody can use: it counts as none.
    if (saved.isNull() || saved.width() <= 0 || saved.height() <= 0) {
        if (!screens.isEmpty() && screens.first().frame.height() >= kScreenHeightThreshold)
            return { QRect(QPoint(0, 0), nibSize), true };
        return { QRect(0, 0, kDefaultWidth, kSmallScreenHeight), true };
    }
    // The main screen stands in when no screen holds the whole saved frame, as when it straddles
    // two.
    QRect v = mainVisible;
    for (const Screen& screen : screens) {
        if (screen.visible.contains(saved)) {
            v = screen.visible;
            break;
        }
    }
    // A visible area 800 wide cannot hold a saved frame 1024 wide, so the small default is taken
    // at the area's top. Without screens the width is 0 and the same default results.
    if ((v.width() < kDefaultWidth && !insideHorizontally(saved, v))
        || (v.height() < kSmallScreenHeight && !insideVertically(saved, v)))
        return { QRect(0, v.top(), kDefaultWidth, kSmallScreenHeight), false };
    if (v.contains(saved))
        return { saved, false };
    // For instance a frame saved at x 3000 when just one screen, 1920 wide, is left.
    return { QRect(0, 0, kDefaultWidth, kOffScreenHeight), true };
}
