// The correction and effects windows by the keyboard alone, read by a screen reader: opened
// from the photos, walked round with Tab, a picture corrected and saved from the keys, and left
// with Escape.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using journey::expectUsableByKeyboard;
using journey::ScreenReader;
using journey::walkByKeyboard;

namespace {

const QString kGrid = QStringLiteral("oCollectionView");

// The copies saved beside the photos under that suffix.
QStringList savedWith(const QString& folder, const QString& suffix)
{
    QStringList names;
    QDirIterator it(folder, {QStringLiteral("*") + suffix + QStringLiteral(".jpg")}, QDir::Files);
    while (it.hasNext())
        names.append(QFileInfo(it.next()).fileName());
    return names;
}

} // namespace

LUMENO_JOURNEY(correction, BothWindowsByKeyboard)
{
    const ScreenReader reader(app);
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    app.openMainWindow({folder});
    const struct {
        const char* command;
        const char* window;
        const char* suffix;
        QStringList reach;
    } windows[] = {
        { "Correct", "Image Correction", "_corrected",
          { QStringLiteral("Pictures"), QStringLiteral("Automatic levels"), QStringLiteral("Red-eye removal"),
            QStringLiteral("Save"), QStringLiteral("Save All"), QStringLiteral("Close") } },
        { "Effects", "Image Effects", "_effect",
          { QStringLiteral("Pictures"), QStringLiteral("effect"), QStringLiteral("Save"), QStringLiteral("Close") } },
    };
    for (const auto& w : windows) {
        const QString title = QLatin1String(w.window);
        app.clickItem(kGrid, QStringLiteral("IMG_0001.jpg"));
        app.clickWidget(QLatin1String(w.command));
        app.waitForActiveWindow(title);
        app.screenshot(QLatin1String(w.suffix).mid(1));
        expectUsableByKeyboard(walkByKeyboard(app, reader, title, w.reach));
        // Save from the keys: Tab to it and Space.
        for (int i = 0; i < 30 && app.focusWidget() && app.focusWidget()->accessibleName != QLatin1String("Save"); ++i)
            app.key(QStringLiteral("Tab"));
        app.key(QStringLiteral("space"));
        app.waitUntil(QStringLiteral("the picture is saved from the keys"),
                      [&] { return !savedWith(folder, QLatin1String(w.suffix)).isEmpty(); }, journey::Session::scaled(120000));
        app.key(QStringLiteral("Escape"));
        app.waitForWindowGone(title);
        app.waitForActiveWindow(QStringLiteral("Lumeno"));
    }
}
