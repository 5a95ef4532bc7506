// The installed program, started as the desktop's menu starts it: the command of the menu
// entry's Exec line, looked up in the installed bin folder, with the folder a person opens.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// The Exec line of the installed menu entry, split into its words.
QStringList menuCommand(const QString& stage)
{
    QFile entry(stage + QStringLiteral("/usr/share/applications/org.lumeno.Lumeno.desktop"));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

LUMENO_JOURNEY(install, StartsFromTheMenu)
{
    const QString stage = qEnvironmentVariable("LUMENO_STAGING_DIR");
    ASSERT_FALSE(stage.isEmpty()) << "LUMENO_STAGING_DIR is not set";
    const QStringList command = menuCommand(stage);
    ASSERT_EQ(command.size(), 2) << command.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(command.at(1), QStringLiteral("%F"));
    const QString launcher = QStandardPaths::findExecutable(command.at(0), {stage + QStringLiteral("/usr/bin")});
    ASSERT_FALSE(launcher.isEmpty()) << command.at(0).toStdString() << " is not in the installed bin folder";

    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    const QStringList photos = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_FALSE(photos.isEmpty());
    app.useProgram(launcher);
    app.openMainWindow({folder});
    app.waitUntil(QStringLiteral("the installed program shows the folder's photos"), [&] {
        return app.items(QStringLiteral("oCollectionView")).size() == photos.size();
    });
    app.waitUntil(QStringLiteral("the first thumbnail is drawn"), [&] {
        return app.items(QStringLiteral("oCollectionView")).first().ready;
    });
    const journey::Item first = app.items(QStringLiteral("oCollectionView")).first();
    EXPECT_TRUE(journey::Session::holdsPicture(app.screenshot(QStringLiteral("installed")), first.hitRect));
}
