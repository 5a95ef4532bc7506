// The detail-view loader with stand-ins for the viewer's plug-in, copied into the built-in
// plug-ins folder of a temporary application folder: a missing plug-in, a plug-in of the
// wrong class, and the frame's round trip of settings, views, close action and release.
#include "SampleAddOn.h"

#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"

#include "platform/core/NotificationCenter.h"
#include "platform/testsupport/TestSupport.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>

#include <map>

#include <gtest/gtest.h>

namespace {

// An application folder whose PlugIns/ holds `bundle` (a built test plug-in) under the
// detail-view plug-in's name, or nothing for an empty `bundle`. A plug-in's classes are
// registered once per process, so each plug-in gets one folder for the whole program.
struct AppFolder {
    // The temporary folder is a member, so the copied plug-in stays on disk for as long as this
    // object lives and is removed with it.
    explicit AppFolder(const QString& bundle)
    {
        // PlugIns/ is created even when no plug-in goes in, so the empty case tests a missing
        // plug-in and not a missing folder.
        QDir().mkpath(dir.filePath("PlugIns"));
        if (!bundle.isEmpty()) {
            // The copy is renamed on the way: testnotadetailview.plugin and
            // testdetailviewcontrol.plugin both land under the one name the loader looks for. A
            // failed copy is recorded with EXPECT because googletest's fatal assertions cannot be
            // used in a constructor.
            EXPECT_TRUE(testsupport::copyTree(qEnvironmentVariable("LUMENO_DETAILVIEW_PLUGINS") + "/" + bundle,
                                         dir.filePath(QStringLiteral("PlugIns/kslmqdetailviewcontrol.plugin"))));
        }
    }
    QTemporaryDir dir;
};

// Points the loader at the folder for `bundle`. Keep the object in scope for as long as the test
// uses the loader, since the environment setting belongs to its `env` member.
struct UseApp {
    explicit UseApp(const QString& bundle)
    {
        // Keyed by plug-in name and kept until the program ends: the two tests that ask for
        // testdetailviewcontrol.plugin get the same path, so the library is loaded from one place
        // only. The null name has its own entry, a folder without a plug-in.
        static std::map<QString, std::unique_ptr<AppFolder>> folders;
        // operator[] inserts a null pointer on first use, and the reference lets the folder be
        // stored in the map in place.
        std::unique_ptr<AppFolder>& folder = folders[bundle];
        if (!folder)
            folder = std::make_unique<AppFolder>(bundle);
        path = folder->dir.path();
        env.set("LUMENO_APP_DIR", path);
    }
    QString path;
    testsupport::ScopedEnv env;
};

// Number of frames alive according to the test plug-in's own counter, or -1 when the library is
// not loaded or does not export the counter. Since -1 equals neither 0 nor 1, a failed lookup
// cannot pass for a real count.
int liveFrames(const QString& app)
{
    const QByteArray library = (app + "/PlugIns/kslmqdetailviewcontrol.plugin/testdetailviewcontrol.so").toLocal8Bit();
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking for the
    // count never loads the plug-in itself.
    void* handle = dlopen(library.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return -1;
    using Count = int (*)();
    // dlsym searches for the plain symbol name, so the plug-in has to export the counter with C
    // linkage.
    auto count = reinterpret_cast<Count>(dlsym(handle, "testDetailViewLiveFrames"));
    const int live = count ? count() : -1;
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which is given back here. The
    // counter has been called by then, so its address is not used after the handle is closed.
    dlclose(handle);
    return live;
}

// Settings with three paths and no selection. Each close action adds "target:argument" by object
// name to `closedBy`, for example "host:detailView"; the list is held by plain pointer and must
// outlive the settings, and null turns the recording off.
std::shared_ptr<DetailViewSettings> settingsFor(QObject* target, QWidget* owner, QStringList* closedBy = nullptr)
{
    auto settings = std::make_shared<DetailViewSettings>();
    settings->setPathList({ "/p/a.jpg", "/p/b.jpg", "/p/c.mov" });
    settings->setSelectedIndex(DetailViewSettings::kNoSelection);
    settings->setOwnerWindow(owner);
    settings->setCloseTarget(target, [closedBy](QObject* t, QObject* argument) {
        if (closedBy)
            closedBy->append(t->objectName() + ":" + argument->objectName());
    });
    return settings;
}

} // namespace

// The targets are held weakly: deleting one must clear the getter and stop the action, without any
// call to the settings.
TEST(DetailViewSettings, StartsEmptyAndDoesNotKeepItsTargets)
{
    DetailViewSettings settings;
    EXPECT_TRUE(settings.pathList().isEmpty());
    EXPECT_EQ(settings.selectedIndex(), 0u);
    EXPECT_EQ(settings.closeTarget(), nullptr);
    EXPECT_FALSE(settings.closeAction());
    EXPECT_FALSE(settings.updateAction());
    EXPECT_EQ(settings.ownerWindow(), nullptr);
    EXPECT_FALSE(settings.sendCloseAction(nullptr));

    int updates = 0;
    auto* target = new QObject;
    settings.setUpdateTarget(target, [&](QObject*, QObject*) { ++updates; });
    // Set without an action, only to show below that the close target is also cleared when the
    // object is deleted.
    settings.setCloseTarget(target);
    EXPECT_TRUE(settings.sendUpdateAction(nullptr));
    EXPECT_EQ(updates, 1);
    delete target;
    EXPECT_EQ(settings.closeTarget(), nullptr) << "a target that went away reads as null";
    EXPECT_FALSE(settings.sendUpdateAction(nullptr)) << "and gets nothing";
    EXPECT_EQ(updates, 1);
    settings.setAdditionalInformation({ { "mode", 2 } });
    EXPECT_EQ(settings.additionalInformation().value("mode").toInt(), 2);
}

TEST(DetailViewHelper, NoFrameWithoutThePlugInOrWithAnotherClass)
{
    {
        UseApp empty { QString() };
        EXPECT_TRUE(GXDetailViewHelper::detailViewPlugInPath().endsWith("/PlugIns/kslmqdetailviewcontrol.plugin"));
        std::unique_ptr<IDetailViewFrame> frame;
        GXDetailViewHelper::detailViewFrameClassInstance(&frame);
        EXPECT_EQ(frame, nullptr);
        // Releasing an empty pointer has to be harmless, because a caller whose load failed still
        // holds one.
        GXDetailViewHelper::releaseDetailViewFrame(std::move(frame));
    }
    {
        UseApp wrong(QStringLiteral("testnotadetailview.plugin"));
        std::unique_ptr<IDetailViewFrame> frame;
        GXDetailViewHelper::detailViewFrameClassInstance(&frame);
        EXPECT_EQ(frame, nullptr) << "its principal class is not a DetailViewFrame";
    }
    // A null out-pointer must be tolerated too. There is nothing to compare, so the check is that
    // the call returns.
    GXDetailViewHelper::detailViewFrameClassInstance(nullptr);
}

TEST(DetailViewHelper, CreatesViewsFromTheSettingsAndReleasesTheFrame)
{
    UseApp app(QStringLiteral("testdetailviewcontrol.plugin"));
    std::unique_ptr<IDetailViewFrame> frame;
    GXDetailViewHelper::detailViewFrameClassInstance(&frame);
    ASSERT_NE(frame, nullptr);
    // The counter belongs to the library, which other tests share, so the value 1 relies on each
    // test releasing its frame before it ends.
    EXPECT_EQ(liveFrames(app.path), 1);
    EXPECT_FALSE(frame->canDestroyView()) << "a new frame is not initialised";

    QWidget owner;
    QObject host;
    host.setObjectName("host");
    // Refused settings give an empty map, and the same frame must still accept good settings
    // afterwards.
    auto refused = std::make_shared<DetailViewSettings>();
    refused->setPathList({ "/p/a.jpg" });
    EXPECT_TRUE(frame->createDetailViewWithSettings(refused).isEmpty()) << "no close target";

    QStringList closedBy;
    auto settings = settingsFor(&host, &owner, &closedBy);
    // The call also writes to the settings it is given: the index goes in as kNoSelection and
    // reads 0 afterwards.
    const QVariantMap views = frame->createDetailViewWithSettings(settings);
    ASSERT_EQ(views.size(), 3);
    EXPECT_EQ(settings->selectedIndex(), 0u) << "all ones became the first item";
    // QPointer turns null when the widget is destroyed, so the last check can ask about the view
    // without touching freed memory.
    QPointer<QWidget> detail = views.value(IDetailViewFrame::kDetailViewKey).value<QWidget*>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->parentWidget(), &owner);
    EXPECT_EQ(views.value(IDetailViewFrame::kMenuKey).value<QMenu*>()->title(), QStringLiteral("/p/a.jpg"));
    EXPECT_TRUE(frame->canDestroyView());

    QTest::mouseClick(detail->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    EXPECT_EQ(closedBy, QStringList { "host:detailView" }) << "the close action reaches its target";

    int stopTimer = 0;
    // Registered before the release because the notification is expected while the release runs,
    // and removed right after it because the lambda refers to a local variable.
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        "Notification_stoptimer", nullptr, [&](const platform::Notification&) { ++stopTimer; });
    GXDetailViewHelper::releaseDetailViewFrame(std::move(frame));
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(stopTimer, 1) << "unInitialize ran";
    EXPECT_EQ(liveFrames(app.path), 0) << "the frame is gone";
    // `owner`, the view's parent, is still alive here, so it is the release of the frame that
    // destroyed the view.
    EXPECT_TRUE(detail.isNull()) << "and its views with it";
}

// This frame never receives settings, so canDestroyView() is false when it is released. The
// release must then skip the tear-down steps, seen as no notification, yet still destroy the
// object, seen as the count going from 1 to 0.
TEST(DetailViewHelper, AFrameNeverInitialisedIsReleasedWithoutTearDown)
{
    UseApp app(QStringLiteral("testdetailviewcontrol.plugin"));
    std::unique_ptr<IDetailViewFrame> frame;
    GXDetailViewHelper::detailViewFrameClassInstance(&frame);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(liveFrames(app.path), 1);
    int stopTimer = 0;
    const auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        "Notification_stoptimer", nullptr, [&](const platform::Notification&) { ++stopTimer; });
    GXDetailViewHelper::releaseDetailViewFrame(std::move(frame));
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(stopTimer, 0) << "no destroyView or unInitialize";
    EXPECT_EQ(liveFrames(app.path), 0) << "but no leak either";
}
