// Text recognition handed to a text application, by the keyboard alone: the chooser of the
// application is walked round with Tab and read by a screen reader, an application is chosen
// with the arrows and Return, and it is started with the recognised text.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include <QDir>
#include <QFile>

namespace {

void writeFile(const QString& path, const QByteArray& data, QFile::Permissions permissions = {})
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw journey::JourneyError(QStringLiteral("%1 cannot be written").arg(path));
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

} // namespace

LUMENO_JOURNEY(ocr, TheApplicationChosenByKeyboard)
{
    const journey::ScreenReader reader(app);
    app.useSampleLibrary(false);
    // A text application of the user's own that notes the file it was given.
    const QString opened = app.home() + QStringLiteral("/opened.txt");
    const QString program = app.home() + QStringLiteral("/bin/notepad");
    writeFile(program, QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n").arg(opened).toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(app.home() + QStringLiteral("/.local/share/applications/notepad.desktop"),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Note Pad\nExec=%1 %f\nMimeType=text/plain;\n")
                  .arg(program)
                  .toUtf8());
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.clickItem(QStringLiteral("oCollectionView"), QStringLiteral("IMG_0001.jpg"));
    app.clickWidget(QStringLiteral("Read Text"));
    const QString chooser = QStringLiteral("Open the Recognised Text With");
    app.waitForActiveWindow(chooser);
    app.screenshot(QStringLiteral("chooser"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, chooser, {QStringLiteral("Text applications"), QStringLiteral("Other Program…"), QStringLiteral("Cancel")}));
    for (int i = 0; i < 20 && app.focusWidget() && app.focusWidget()->accessibleName != QLatin1String("Text applications"); ++i)
        app.key(QStringLiteral("Tab"));
    app.key(QStringLiteral("Down"));
    app.key(QStringLiteral("Return"));
    app.waitForWindowGone(chooser);
    app.waitUntil(QStringLiteral("the chosen application is given the recognised text"),
                  [&] { return QFile::exists(opened); }, journey::Session::scaled(60000));
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(file.readAll()).trimmed()));
}
