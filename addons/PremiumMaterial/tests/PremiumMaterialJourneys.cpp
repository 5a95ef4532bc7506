// Downloaded Material by the keyboard alone, read by a screen reader: the notice a user meets on
// the first visit, then the manager screen in the main window; then the site's own notice.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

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
