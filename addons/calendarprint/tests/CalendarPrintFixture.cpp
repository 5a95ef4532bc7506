/*
 * Connects the add-on's real classes to a fake host so that tests can run them in temporary
 * folders. The set-up gives the host its paths and joins it to the main object. A test then
 * installs the sample theme, creates a project with the identifier that returns, and opens the
 * screen on the same view. Calls the add-on makes back to the host are recorded in its lists.
 */
#include "addons/calendarprint/tests/CalendarPrintFixture.h"

#include "editor/screen/EditViewBaseController.h"
#include "editor/tests/EditorPhotos.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>

namespace caltest {

QString workManagerPlugin()
{
    return qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/AddOn/CalendarPrint/") + CalendarPrintDataManager::kWorkManagerPlugin;
}

platform::Object* Host::getInterface(const QString& name)
{
    if (name == QLatin1String("IDiraVudeLiaisonAction") || name == QLatin1String("IDiraVudeAddOnController")
        || name == QLatin1String("IDiraVudeMessage"))
        return this;
    return FakeHost::getInterface(name);
}

StatusCode Host::notifyLiaisonEnd(platform::Object*, const QVariant& result, platform::Object*)
{
    endResults.append(result);
    return kStatusOK;
}

StatusCode Host::requestDestroy(platform::Object* instance)
{
    // Recorded before the release, so the request is kept whatever the release returns. With no
    // main object set, it is only recorded.
    destroyRequests.append(instance);
    return main ? main->releaseInterface(instance) : kStatusOK;
}

QString installSampleTheme(const QString& dataRoot)
{
    const QString sample = edittest::sampleTheme(QStringLiteral("CalendarPrint"));
    if (sample.isEmpty())
        return {};
    QDir().mkpath(dataRoot + QStringLiteral("/CalendarPrint/template/") + QFileInfo(sample).fileName());
    testsupport::copyTree(sample, dataRoot + QStringLiteral("/CalendarPrint/template/") + QFileInfo(sample).fileName());
    // Only the last suffix is dropped: a folder named "a.b.c" gives "a.b".
    return QFileInfo(sample).completeBaseName();
}

void createProject(TestEditView& view, PrintMainBase& main, const QString& theme, const QStringList& photos,
                   QVariantMap* info)
{
    view.setPrintMain(&main);
    view.initialize();
    // A failed ASSERT leaves only this function, so the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_EQ(view.setLiaisonParameters(QStringLiteral("CalendarPrint"), nullptr,
                                        { QVariantMap { { QStringLiteral("theme"), theme },
                                                        { QStringLiteral("images"), photos } } }),
              kStatusOK);
    ASSERT_EQ(view.createProject(info), kStatusOK);
}

EditViewBaseController* openScreen(TestEditView& view, QWidget& window, QMenu** shownMenu)
{
    QWidget* page = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    if (view.createView(&window, &page, &control, &menu) != kStatusOK)
        return nullptr;
    // Filled in before the screen is checked, so the caller can receive a menu even when the
    // result is null.
    if (shownMenu)
        *shownMenu = menu;
    auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    return screen && screen->startCreateWorkshopView() ? screen : nullptr;
}

void AddOnTest::SetUp()
{
    host.dataRoot = home.file(QStringLiteral("addon"));
    host.tempRoot = home.file(QStringLiteral("addontemp"));
    QDir().mkpath(host.tempRoot);
    // The host's paths are set by now, so they are ready if initialisation asks for them.
    main.initialize(&host);
    host.main = &main;
}

} // namespace caltest
