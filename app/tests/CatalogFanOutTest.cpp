// Catalog changes posted on another thread, as the registration thread posts them, reach the
// folder view while the main thread keeps taking the view-manager lock for view changes:
// nothing waits forever, every change that concerns the panel refreshes it, and changes to
// file records alone do not.
#include "app/tests/FrameFixture.h"

#include "app/folderview/FolderViewController.h"
#include "app/folderview/FolderViewFrameController.h"
#include "app/viewstack/RightPaneViewStack.h"
#include "app/viewstack/ViewManager.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "controls/collection/GXCollectionView.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>

namespace {

// Runs on the caller's thread, and control comes back only once the notification call has
// returned. The test counts a change as delivered on that basis.
void postChange(const char* state, const UpdateCorvexObjectsPtr& updates)
{
    UpdateCorvexObjects::dbUpdateNotification(UpdateCorvexObjects::kUpdateObjects, UpdateCorvexObjects::kUpdateObjectsState,
                                              QLatin1String(state), updates);
}

TEST(CatalogFanOut, ChangesFromAnotherThreadReachTheFolderViewWhileTheMainThreadTakesTheLock)
{
    frame::Host host;
    host.show();
    auto* frame = dynamic_cast<FolderViewFrameController*>(host.controller.folderView());
    ASSERT_NE(frame, nullptr);
    FolderViewController* folderView = frame->folderViewController();
    ASSERT_TRUE(QDir().mkpath(host.home("lib")));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(host.home("lib/a.jpg"), "JPEG"));
    // The very next check counts the folder's items without turning the event loop, so the listing
    // has to be done by the time this post returns.
    platform::NotificationCenter::defaultCenter().postNotification(FolderViewController::kFolderSelectDidChange, nullptr,
                                                                   { { "FolderPath", host.home("lib") } });
    ASSERT_EQ(folderView->items().size(), 1);
    folderView->collectionView()->layoutManager()->selectAtIndex(0, false, false);
    auto& stack = host.controller.viewStack().stackRightViewInfoArray();
    // An empty stack gets one blank entry, so the count is one whether or not the selection filled
    // it.
    if (stack.isEmpty())
        stack.append(std::make_shared<ViewStackEntry>());
    ASSERT_EQ(stack.size(), 1);

    // Atomic because the count must hold whichever thread the observer is called on.
    std::atomic<int> refreshes { 0 };
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        DiraVudeController::kInfoViewNotification, &host.controller, [&](const platform::Notification&) { ++refreshes; });
    const int changes = 40;
    std::atomic<int> delivered { 0 };
    std::thread registration([&] {
        for (int i = 0; i < changes; ++i) {
            // A new object each turn, so no update is altered after it has been posted.
            auto updates = std::make_shared<UpdateCorvexObjects>();
            updates->setUpdatePersons({ std::make_shared<CorvexPersonObject>() });
            postChange(UpdateCorvexObjects::kUpdatePersonObjects, updates);
            ++delivered;
        }
        // Posted last and counted in delivered but not expected in refreshes: 40 person changes
        // and this one make 41 delivered against 40 refreshes.
        auto files = std::make_shared<UpdateCorvexObjects>();
        files->setUpdateFiles({ std::make_shared<CorvexFileObject>() });
        postChange(UpdateCorvexObjects::kUpdateFileObjects, files);
        ++delivered;
    });
    ViewManager& lock = host.controller.viewManager();
    QElapsedTimer clock;
    clock.start();
    // The main thread keeps turning events instead of going straight to join, where a post that
    // needs it would never finish. The 20 seconds bound this loop.
    while (delivered < changes + 1 && clock.elapsed() < 20000) {
        // A view change holds the lock while the events of the main thread keep turning.
        const bool took = lock.lockViewManagerIfNeeded(ViewManager::kViewRequest);
        QApplication::processEvents();
        // Released only if this turn took it; a refused request leaves nothing to give back.
        if (took)
            lock.unlockViewManager();
        // Events turn once more with this turn's lock given back, so both cases are exercised.
        QApplication::processEvents();
    }
    // The thread uses the counters by reference, so it must end before they are checked and go out
    // of scope.
    registration.join();
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(delivered, changes + 1);
    // An exact count, so a lost refresh, a doubled one or two merged into one all fail.
    EXPECT_EQ(refreshes, changes) << "one refresh per person change, none for the file change";
    EXPECT_LT(clock.elapsed(), 20000);
}

} // namespace
