// The journey of the harness itself, on a stand-in program of its own (AlertStandIn.cpp): a
// window that reports a failure fails any wait that did not expect it, whether it is modal or
// not and whatever kind of window it is, and a plain window beside the screen does not.
#include "app/tests/journey/Journey.h"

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
