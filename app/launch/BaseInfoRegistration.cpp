/*
 * Turns a local event loop in the calling thread while a second thread does the work, with an
 * application-wide event filter in place for just that time. The worker's last act is to post the
 * loop's quit, which leads to the join and the removal of the filter.
 */
#include "app/launch/BaseInfoRegistration.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>

#include <thread>

namespace {

// Drops what the user does; what the system itself sends (paints, modifier changes, window
// management) passes.
class UserInputDropper : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Events the program itself sends or posts are not spontaneous and pass, even mouse and
        // key events.
        if (!event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            // True ends the delivery: the input is lost, not kept for later.
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void BaseInfoRegistration::runDroppingUserInput(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    UserInputDropper dropper;
    app->installEventFilter(&dropper);
    QEventLoop loop;
    std::thread worker([&] {
        work();
        // Queued: when the work ends before the loop turns, the quit waits for it.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The worker uses work and loop by reference, so it has to end before this function returns.
    worker.join();
    app->removeEventFilter(&dropper);
}
