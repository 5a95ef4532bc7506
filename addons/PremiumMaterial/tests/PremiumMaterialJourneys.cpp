// Downloaded Material by the keyboard alone, read by a screen reader: the notice a user meets on
// the first visit, then the manager screen in the main window; then the site's own notice.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include "addons/PremiumMaterial/tests/PremiumMaterialTestSupport.h"
#include "catalog/db/CORVEXHelper.h"
#include "ziplib/GXZipLib.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using journey::expectUsableByKeyboard;
using journey::ScreenReader;
using journey::walkByKeyboard;

namespace {

const QString kMain = QStringLiteral("Lumeno");
const QString kTree = QStringLiteral("Navigation");
const QString kNotice = QStringLiteral("Downloaded Material");
const QString kNoticeText = QStringLiteral("for use with this application only");

} // namespace

LUMENO_JOURNEY(premium, TheManagerAndItsNoticeByTheKeys)
{
    const ScreenReader reader(app);
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});

    // The first visit brings the notice, titled as the screen it leads to.
    app.doubleClickItem(kTree, kNotice);
    app.waitForAlert(kNoticeText);
    app.screenshot(QStringLiteral("notice"));
    {
        // The window walked is the notice itself.
        const journey::AlertsAnswered walking(app);
        app.waitForActiveWindow(kNotice);
        expectUsableByKeyboard(walkByKeyboard(app, reader, kNotice, {QStringLiteral("doNotShowAgain"), QStringLiteral("agreeButton")}));
        // The box ticked by Space, then Escape: the notice goes without its choice being kept.
        journey::tabTo(app, QStringLiteral("doNotShowAgain"));
        app.key(QStringLiteral("space"));
        app.waitForWidget(QStringLiteral("doNotShowAgain"), [](const journey::Widget& w) { return w.checked.value_or(false); },
                          QStringLiteral("Space ticks the box"));
    }
    app.answerAlertByKey(QStringLiteral("Escape"));
    app.waitForActiveWindow(kMain);

    // The manager, with nothing downloaded yet: its list says so and every control is reached.
    app.waitForWidget(QStringLiteral("materialStack"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("the manager is shown"));
    app.screenshot(QStringLiteral("manager"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, kMain,
                                          {QStringLiteral("materialStack"), QStringLiteral("zoomSlider"),
                                           QStringLiteral("zoomOutButton"), QStringLiteral("zoomInButton")}));
    // The slider zooms by the arrows.
    journey::tabTo(app, QStringLiteral("zoomSlider"));
    const int zoom = app.waitForWidget(QStringLiteral("zoomSlider")).value.value_or(-1);
    app.key(QStringLiteral("Right"));
    app.waitForWidget(QStringLiteral("zoomSlider"), [&](const journey::Widget& w) { return w.value.value_or(zoom) > zoom; },
                      QStringLiteral("Right zooms in"));

    // Escape declined the notice, so the next visit brings it again; Return agrees.
    app.doubleClickItem(kTree, QStringLiteral("2023-03 Spring walk"));
    app.waitUntil(QStringLiteral("the manager is left"), [&] {
        const std::optional<journey::Widget> stack = app.widget(QStringLiteral("materialStack"));
        return !stack || !stack->visible;
    });
    app.doubleClickItem(kTree, kNotice);
    app.waitForAlert(kNoticeText);
    app.answerAlertByKey(QStringLiteral("Return"));
    app.waitForActiveWindow(kMain);

    // The site's notice: walked too, and Escape declines it, so the site is not shown.
    const QString siteNotice = QStringLiteral("Design Material");
    app.doubleClickItem(kTree, siteNotice);
    app.waitForAlert(QStringLiteral("on the following pages is for use with this application only"));
    {
        const journey::AlertsAnswered walking(app);
        app.waitForActiveWindow(siteNotice);
        app.screenshot(QStringLiteral("site-notice"));
        expectUsableByKeyboard(walkByKeyboard(app, reader, siteNotice,
                                              {QStringLiteral("doNotShowAgain"), QStringLiteral("disagreeButton"),
                                               QStringLiteral("agreeButton")}));
    }
    app.answerAlertByKey(QStringLiteral("Escape"));
    app.waitForAlert(QStringLiteral("The design material site cannot be shown"));
    app.answerAlertByKey(QStringLiteral("Return"));
    app.waitForActiveWindow(kMain);
}

namespace {

// A material laid down as a finished download leaves it: the archive unpacked into its folder
// under the add-on data, the site's description beside it, and its record in the catalog. The
// program must not be running.
void layDownMaterial(journey::Session& app, const premiumtest::Material& material)
{
    const QString path = QStringLiteral("%1/AddOn/%2/template/%3.lmq").arg(app.catalogFolder(), material.addOn, material.id);
    const QByteArray archive = premiumtest::archiveOf();
    if (!QDir().mkpath(path)
        || ziplib::GXZipLib::unzipData(archive.constData(), std::size_t(archive.size()), QFile::encodeName(path).toStdString()) != 0)
        throw journey::JourneyError(QStringLiteral("the material cannot be unpacked in ") + path);
    QFile description(path + QStringLiteral("/template/themeExInfo.xml"));
    if (!description.open(QIODevice::WriteOnly) || description.write(premiumtest::descriptionOf(material)) < 0)
        throw journey::JourneyError(QStringLiteral("the material's description cannot be written"));
    description.close();
    QDirIterator found(app.catalogFolder(), {QStringLiteral("imgdata")}, QDir::Files, QDirIterator::Subdirectories);
    if (!found.hasNext())
        throw journey::JourneyError(QStringLiteral("the program left no catalog"));
    CORVEXHelper* catalog = CORVEXHelper::instance();
    catalog->initializeDBWithPath(found.next());
    const bool registered = catalog->isCatalogOpen()
        && catalog->registerPremiumObject(path, QDateTime::currentDateTime()) == kCatalogSuccess;
    catalog->terminateDB();
    CORVEXHelper::terminate();
    if (!registered)
        throw journey::JourneyError(QStringLiteral("the material cannot be recorded in the catalog"));
}

} // namespace

// A downloaded material: its thumbnail, read by the material's name, and the Edit button are
// reached by Tab, and an arrow chooses it; Delete from its menu, opened by the menu key, asks
// first, and Return at the question keeps it.
LUMENO_JOURNEY(premium, ADownloadedMaterialReachedByTab)
{
    const ScreenReader reader(app);
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    app.openMainWindow({folder});
    app.stop();
    const premiumtest::Material material;
    layDownMaterial(app, material);
    app.start({folder});
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(kMain);

    app.doubleClickItem(kTree, kNotice);
    app.waitForAlert(kNoticeText);
    app.answerAlertByKey(QStringLiteral("Return"));
    app.waitForActiveWindow(kMain);
    app.waitForItem(QStringLiteral("Design materials"), material.templateName);
    app.screenshot(QStringLiteral("manager"));
    journey::tabTo(app, QStringLiteral("Design materials"));
    app.key(QStringLiteral("Right"));
    app.waitForItem(QStringLiteral("Design materials"), material.templateName, [](const journey::Item& i) { return i.selected; },
                    QStringLiteral("an arrow chooses the material"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, kMain,
                                          {QStringLiteral("materialStack"), QStringLiteral("workshopButton"),
                                           QStringLiteral("zoomSlider")}));
    // Delete from the material's own menu, opened by the menu key.
    journey::tabTo(app, QStringLiteral("Design materials"));
    app.key(QStringLiteral("Menu"));
    app.waitUntil(QStringLiteral("the material's menu is open"), [&] {
        const QList<QList<journey::Item>> menus = app.openMenus();
        return !menus.isEmpty() && std::any_of(menus.last().cbegin(), menus.last().cend(), [](const journey::Item& i) {
            return i.name == QLatin1String("Delete") && i.enabled;
        });
    });
    app.key(QStringLiteral("Down"));
    app.key(QStringLiteral("Down"));
    app.key(QStringLiteral("Return"));
    app.waitForAlert(QStringLiteral("Delete the selected design material?"));
    app.screenshot(QStringLiteral("delete-question"));
    app.answerAlertByKey(QStringLiteral("Return"));
    app.waitForActiveWindow(kMain);
    EXPECT_TRUE(app.item(QStringLiteral("Design materials"), material.templateName).has_value());
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("%1/AddOn/%2/template/%3.lmq/template/thumbnail.jpg")
                                      .arg(app.catalogFolder(), material.addOn, material.id)));
}
