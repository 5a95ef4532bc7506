// The journeys of the harness itself, on a stand-in program of its own (AlertStandIn.cpp): a
// window that reports a failure fails any wait that did not expect it, whether it is modal or
// not and whatever kind of window it is, and a plain window beside the screen does not; and a
// screenshot shows what the program has done by then, painted.
#include "app/tests/journey/Journey.h"

#include <QColor>
#include <QCoreApplication>

namespace {

// Whether a wait that expects nothing sees an alert, and what it says.
std::optional<QString> alertSeenByAWait(journey::Session& app)
{
    try {
        app.waitUntil(QStringLiteral("nothing in particular"), [] { return true; });
    } catch (const journey::JourneyError& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace

LUMENO_JOURNEY(harness, AnUnexpectedAlertOfAnyKindFailsAWait)
{
    app.useProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lumeno-alert-standin"));
    app.start();
    app.waitForActiveWindow(QStringLiteral("Stand-in"));

    struct Case {
        const char* button;
        const char* says;
    };
    // A non-modal window titled as an error, an alert panel and a message box shown without a
    // modal loop.
    for (const Case& c : {Case {"Error window", "The photo could not be read."}, Case {"Alert panel", "The catalog refused the change."},
                          Case {"Message box", "The disk is full."}}) {
        SCOPED_TRACE(c.button);
        {
            journey::AlertsAnswered expected(app);
            app.clickWidget(QString::fromLatin1(c.button));
            app.waitUntil(QStringLiteral("the window is shown"), [&] { return app.windows().size() == 2; });
        }
        const std::optional<QString> seen = alertSeenByAWait(app);
        ASSERT_TRUE(seen.has_value()) << "the window passes unseen";
        EXPECT_TRUE(seen->contains(QStringLiteral("an alert nobody expected")) && seen->contains(QString::fromLatin1(c.says)))
            << seen->toStdString();
        app.screenshot(QString::fromLatin1(c.button));
        app.answerAlert(QStringLiteral("OK"));
        app.waitUntil(QStringLiteral("the window goes"), [&] { return app.windows().size() == 1; });
    }

    // A window that reports nothing is no alert.
    app.clickWidget(QStringLiteral("Tips window"));
    app.waitForWindow(QStringLiteral("Tips"));
    EXPECT_EQ(alertSeenByAWait(app), std::nullopt);
    app.clickWidget(QStringLiteral("Close"));
    app.waitForWindowGone(QStringLiteral("Tips"));
}

// The stand-in stores that its swatch is green at once and paints it green seconds later: the
// screenshot taken as soon as the file says so shows it green all the same.
LUMENO_JOURNEY(harness, AScreenshotShowsWhatTheProgramHasDone)
{
    app.useProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lumeno-alert-standin"));
    app.start();
    app.waitForActiveWindow(QStringLiteral("Stand-in"));
    const QPoint middle = app.waitForWidget(QStringLiteral("Swatch")).visibleRect.center();
    const QRgb grey = app.grabScreen().pixel(middle);
    ASSERT_TRUE(qGreen(grey) == qRed(grey) && qRed(grey) > 60) << "the swatch is not grey to begin with";

    app.clickWidget(QStringLiteral("Turn green"));
    const QString stored = app.home() + QStringLiteral("/swatch");
    app.waitUntil(QStringLiteral("the stand-in has stored that the swatch is green"),
                  [&] { return journey::contentsOf(stored) == "green"; });
    const QRgb shown = app.screenshot(QStringLiteral("green")).pixel(middle);
    EXPECT_TRUE(qGreen(shown) > 150 && qRed(shown) < 60 && qBlue(shown) < 60)
        << "the screenshot shows " << QColor(shown).name().toStdString() << ", not the swatch turned green";
}
