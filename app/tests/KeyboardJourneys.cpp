// The host's windows by the keyboard alone, read by a screen reader: each window is walked with
// Tab round every pane and control (journey/KeyboardWalk.h), each control must be read by a
// name, the focus must show at every stop, and the window is used and left by its keys.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include <QHash>
#include <QImage>

#include <cstdlib>

using journey::expectUsableByKeyboard;
using journey::ScreenReader;
using journey::walkByKeyboard;

namespace {

const QString kMain = QStringLiteral("Lumeno");
const QString kWelcome = QStringLiteral("Welcome to Lumeno");
const QString kNavigation = QStringLiteral("What would you like to do?");
const QString kPreferences = QStringLiteral("Preferences");

} // namespace

// A new user's first windows, then the main window with a photo chosen and the information
// panel open, all without the pointer.
LUMENO_JOURNEY(keyboard, StartWindowsAndTheMainWindow)
{
    const ScreenReader reader(app);
    app.useSampleLibrary(false);
    app.start({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});

    expectUsableByKeyboard(walkByKeyboard(app, reader, kWelcome,
                                          {QStringLiteral("folderList"), QStringLiteral("addButton"), QStringLiteral("okButton")}));
    app.key(QStringLiteral("Return"));
    app.waitForActiveWindow(kNavigation);
    expectUsableByKeyboard(walkByKeyboard(app, reader, kNavigation,
                                          {QStringLiteral("Photo Layout"), QStringLiteral("Browse by Date"),
                                           QStringLiteral("oShowAtLaunchButton"), QStringLiteral("oCloseButton")},
                                          80));
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(kMain);
    // The keyboard is where the photos are, not on a button at the foot of the window.
    app.waitUntil(QStringLiteral("the grid or the tree has the keyboard"), [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        return focus && (focus->objectName == QLatin1String("oCollectionView") || focus->objectName == QLatin1String("oOutlineView"));
    });
    app.waitForItem(QStringLiteral("Thumbnails"), QStringLiteral("IMG_0001.jpg"), journey::isDrawn);
    // From the tree Tab goes on to the photos.
    for (int i = 0; i < 10 && app.focusWidget() && app.focusWidget()->objectName != QLatin1String("oCollectionView"); ++i)
        app.key(QStringLiteral("Tab"));
    app.key(QStringLiteral("Home"));
    app.waitUntil(QStringLiteral("Home selects the first photo"), [&] {
        const std::optional<journey::Item> photo = app.item(QStringLiteral("Thumbnails"), QStringLiteral("IMG_0001.jpg"));
        return photo && photo->selected;
    });
    app.screenshot(QStringLiteral("main-window"));
    expectUsableByKeyboard(walkByKeyboard(app, reader, kMain,
                                          {QStringLiteral("Navigation"), QStringLiteral("Thumbnails"), QStringLiteral("Information"),
                                           QStringLiteral("Correct"), QStringLiteral("oSlider"), QStringLiteral("oInfoButton")}));
}

// Preferences: every pane, by Tab and the arrows on the pane tabs, and the text recognition
// language dialog it opens; Escape leaves each without a change.
LUMENO_JOURNEY(keyboard, Preferences)
{
    const ScreenReader reader(app);
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.key(QStringLiteral("ctrl+comma"));
    app.waitForActiveWindow(kPreferences);
    const struct {
        const char* pane;
        QStringList reach;
    } panes[] = {
        { "View", { QStringLiteral("oFolderListTableView"), QStringLiteral("oGroupingPrecisionSlider"),
                    QStringLiteral("deleteAnalysisButton"), QStringLiteral("okButton") } },
        { "Scan", { QStringLiteral("oAppTemporaryPath"), QStringLiteral("oScanTemporaryPath"), QStringLiteral("oLangSetting") } },
        { "General", { QStringLiteral("oFileNameDisplay"), QStringLiteral("oRegionPopup"), QStringLiteral("oCountryOrAreaPopup") } },
    };
    for (const auto& pane : panes) {
        app.waitUntil(QStringLiteral("the %1 pane is shown").arg(QLatin1String(pane.pane)), [&] {
            const std::optional<journey::Widget> tabs = app.widget(QStringLiteral("Preference Panes"));
            return tabs && tabs->text == QLatin1String(pane.pane);
        });
        app.screenshot(QStringLiteral("pane-%1").arg(QLatin1String(pane.pane)));
        expectUsableByKeyboard(walkByKeyboard(app, reader, kPreferences, pane.reach));
        // On to the next pane: the pane tabs take the arrows.
        for (int i = 0; i < 20 && app.focusWidget() && app.focusWidget()->accessibleName != QLatin1String("Preference Panes"); ++i)
            app.key(QStringLiteral("Tab"));
        app.key(QStringLiteral("Right"));
    }
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(kPreferences);
}

// A disabled "−" under the folder list still shows its glyph, dimmed, as "+" beside it shows
// its own: a person sees there is a button that does not apply now.
LUMENO_JOURNEY(preferences, ADisabledRemoveButtonStillShowsItsMinus)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.key(QStringLiteral("ctrl+comma"));
    app.waitForActiveWindow(kPreferences);
    const journey::Widget minus = app.waitForWidget(QStringLiteral("oDeleteButton"));
    const journey::Widget plus = app.waitForWidget(QStringLiteral("addButton"));
    ASSERT_FALSE(minus.enabled) << "no folder is chosen, so \u2212 should be disabled";
    const QImage screen = app.screenshot(QStringLiteral("folder-buttons"));
    // Pixels of the glyph: those well apart from the button's own colour, the most common one.
    const auto glyphPixels = [&](const QRect& rect) {
        const QRect inner = rect.adjusted(4, 4, -4, -4).intersected(screen.rect());
        QHash<QRgb, int> counts;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                ++counts[screen.pixel(x, y)];
        QRgb background = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(background))
                background = it.key();
        int glyph = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                glyph += std::abs(qGray(screen.pixel(x, y)) - qGray(background)) > 30 ? 1 : 0;
        return glyph;
    };
    ASSERT_GT(glyphPixels(plus.visibleRect), 4) << "\"+\" shows no glyph to compare with";
    EXPECT_GT(glyphPixels(minus.visibleRect), 4) << "the disabled \u2212 draws no glyph";
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(kPreferences);
}

// The About window: read by a screen reader, its button reached, and Escape closes it.
LUMENO_JOURNEY(keyboard, AboutWindow)
{
    const ScreenReader reader(app);
    const QString about = QStringLiteral("About Lumeno");
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.chooseMainMenu({QStringLiteral("Lumeno"), about});
    app.waitForAlert(QStringLiteral("Browse, sort and print"));
    app.screenshot(QStringLiteral("about"));
    {
        // The window walked is the alert itself; its one button keeps the keyboard.
        const journey::AlertsAnswered walking(app);
        expectUsableByKeyboard(walkByKeyboard(app, reader, about, {}));
        const std::optional<journey::Widget> focus = app.focusWidget();
        ASSERT_TRUE(focus.has_value());
        EXPECT_EQ(focus->window, about);
        EXPECT_EQ(focus->accessibleName, QStringLiteral("OK"));
    }
    app.answerAlertByKey(QStringLiteral("Escape"));
}
