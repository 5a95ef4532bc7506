// Journeys of face sensing as a user meets it: a broken install whose face networks' weights
// are missing tells why in an alert over the main window, once, and leaves the pictures to be
// sensed when the weights are back.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// A copy of the shipped face networks' weights without the recognition network's.
QString weightsWithoutRecognition(journey::Session& app)
{
    const QString shipped = qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/lib/facenet");
    const QString copy = app.folder() + QStringLiteral("/facenet");
    EXPECT_TRUE(QDir().mkpath(copy));
    for (const QString& f : QDir(shipped).entryList(QDir::Files)) {
        if (f == QLatin1String("face_recognition_model.bin"))
            continue;
        EXPECT_TRUE(QFile::copy(shipped + QLatin1Char('/') + f, copy + QLatin1Char('/') + f)) << f.toStdString();
    }
    return copy;
}

} // namespace

LUMENO_JOURNEY(folder, MissingFaceWeightsAreToldOnce)
{
    const QString photos = app.picturesFolder() + QStringLiteral("/Portraits");
    ASSERT_TRUE(QDir().mkpath(photos));
    const QString people = qEnvironmentVariable("LUMENO_SOURCE_DIR") + QStringLiteral("/catalog/db/tests/data/real-people");
    for (const char* name : {"img18.jpg", "img22.jpg"})
        ASSERT_TRUE(QFile::copy(people + QLatin1Char('/') + QLatin1String(name), photos + QLatin1Char('/') + QLatin1String(name)));
    app.catalogctl({QStringLiteral("register"), QStringLiteral("--no-analysis"), photos});
    app.setProgramEnvironment(QStringLiteral("LUMENO_FACENET_DIR"), weightsWithoutRecognition(app));
    app.openMainWindow({photos});

    const journey::Alert alert = app.waitForAlert(QStringLiteral("The face recognition engine cannot start"));
    EXPECT_TRUE(alert.text.contains(QStringLiteral("face_recognition_model.bin"))) << alert.text.toStdString();
    app.screenshot(QStringLiteral("alert"));
    // Over the main window, whose alert it is.
    const std::optional<journey::Window> main = app.window(QStringLiteral("Lumeno"));
    ASSERT_TRUE(main.has_value());
    ASSERT_FALSE(alert.buttons.isEmpty());
    EXPECT_TRUE(main->rect.contains(alert.buttons.front().rect.center()));
    app.answerAlert(QStringLiteral("OK"));
    // Once: the pass tries again every 6 s or so and meets the same reason; no alert comes
    // again (an alert nobody waits for fails the wait).
    QElapsedTimer quiet;
    quiet.start();
    app.waitUntil(QStringLiteral("three more passes go by without a second alert"),
                  [&] { return quiet.elapsed() > 20000; }, 60000);
    app.stop();

    // Nothing counted as sensed: both pictures wait, and are sensed with the weights back.
    QString out = app.catalogctl({QStringLiteral("count")});
    EXPECT_TRUE(out.contains(QStringLiteral("waiting for sensing: 2"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("faces: 0"))) << out.toStdString();
    out = app.catalogctl({QStringLiteral("register"), photos});
    EXPECT_TRUE(out.contains(QStringLiteral("done: 2"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("faces: 2"))) << out.toStdString();
}
