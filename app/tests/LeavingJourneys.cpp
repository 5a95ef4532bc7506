// Journeys of leaving a screen that holds unsaved work: every way out (Open Folder…, a folder
// handed over from outside, quit, the tree, Navigate) asks first or waits, and nothing is lost
// by a person who answers Cancel.
#include "app/tests/journey/Journey.h"

#include <QDir>

using journey::Widget;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kDiscard = QStringLiteral("The changes have not been saved");

// The folder view is back, on the folder: its first photo is listed.
void waitForFolderShown(journey::Session& app, const QString& folder)
{
    app.waitForItem(kGrid, QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name).value(0));
}

// PDF Edit made from the first photo of the folder shown, with that page turned and not saved.
void openPdfEditWithATurnedPage(journey::Session& app)
{
    app.clickItem(kGrid, QStringLiteral("IMG_0001.jpg"));
    app.clickWidget(QStringLiteral("Make PDF"));
    app.waitForWidget(QStringLiteral("rotateRightButton"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("PDF Edit is up"));
    app.clickWidget(QStringLiteral("rotateRightButton"));
    app.waitForWidget(QStringLiteral("undoButton"), [](const Widget& w) { return w.enabled; },
                      QStringLiteral("the page is turned"));
}

// PDF Edit is up with a page turned and not saved: its Undo is on.
void expectPdfEditWithTheTurn(journey::Session& app, const char* after)
{
    const std::optional<Widget> undo = app.widget(QStringLiteral("undoButton"));
    EXPECT_TRUE(undo && undo->visible && undo->enabled) << "PDF Edit or its turned page is gone after " << after;
    EXPECT_FALSE(app.widget(kGrid).has_value()) << "the folder view took the place of PDF Edit after " << after;
}

// Open Folder… (Ctrl+O) with the folder typed in and Return; the question about the unsaved
// change comes as the chooser goes, and is answered with `answer`.
void openFolder(journey::Session& app, const QString& folder, const QString& answer)
{
    app.key(QStringLiteral("ctrl+o"));
    app.waitForActiveWindow(QStringLiteral("Open Folder"));
    app.type(folder);
    app.key(QStringLiteral("Return"));
    app.waitForAlert(kDiscard);
    app.screenshot(QStringLiteral("open-folder-asks"));
    app.answerAlert(answer);
    app.waitForWindowGone(QStringLiteral("Open Folder"));
}

} // namespace

// PDF Edit with a turned page: Open Folder… to another folder and to the folder beneath it
// asks, and Cancel keeps the screen and the turn; a folder handed over by a second `lumeno
// FOLDER` waits until the screen is left; quitting asks; Done asks, and then the waiting
// folder is offered and shown.
LUMENO_JOURNEY(leaving, PdfEditAsksBeforeEveryWayOut)
{
    app.useSampleLibrary(false);
    // The hand-over is seen in the log.
    app.setProgramEnvironment(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumeno.launch.info=true"));
    const QString walk = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    const QString holiday = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    app.openMainWindow({walk});
    waitForFolderShown(app, walk);
    openPdfEditWithATurnedPage(app);

    // Open Folder… to another folder.
    openFolder(app, holiday, QStringLiteral("Cancel"));
    expectPdfEditWithTheTurn(app, "Open Folder… to another folder");

    // Open Folder… to the folder PDF Edit was opened over.
    openFolder(app, walk, QStringLiteral("Cancel"));
    expectPdfEditWithTheTurn(app, "Open Folder… to the same folder");

    // Quit.
    app.key(QStringLiteral("ctrl+q"));
    app.waitForAlert(kDiscard);
    app.answerAlert(QStringLiteral("Cancel"));
    expectPdfEditWithTheTurn(app, "Quit");
    EXPECT_TRUE(app.isRunning());

    // A folder handed over from outside waits.
    const journey::RunResult handed = app.runLumeno({holiday});
    EXPECT_EQ(handed.exitCode, 0) << handed.standardError.constData();
    app.waitUntil(QStringLiteral("the running program has the request"),
                  [&] { return app.programOutput().contains(QFile::encodeName(holiday)); });
    app.screenshot(QStringLiteral("handed-over"));
    expectPdfEditWithTheTurn(app, "a folder handed over");

    // Done asks, and then offers the waiting folder.
    app.clickWidget(QStringLiteral("exitButton"));
    app.waitForAlert(kDiscard);
    app.answerAlert(QStringLiteral("Leave"));
    app.waitForAlert(QStringLiteral("asked to open something else"));
    app.answerAlert(QStringLiteral("Yes"));
    waitForFolderShown(app, holiday);
    app.screenshot(QStringLiteral("the-waiting-folder"));
}

// PDF Edit with a turned page, left by Open Folder… with Leave: the folder chosen is shown.
LUMENO_JOURNEY(leaving, PdfEditLeftByOpenFolder)
{
    app.useSampleLibrary(false);
    const QString walk = app.sampleFolder(QStringLiteral("2023-03 Spring walk"));
    const QString holiday = app.sampleFolder(QStringLiteral("2023-07 Summer holiday"));
    app.openMainWindow({walk});
    waitForFolderShown(app, walk);
    openPdfEditWithATurnedPage(app);
    // The folder beneath: PDF Edit goes once the person agrees.
    openFolder(app, walk, QStringLiteral("Leave"));
    waitForFolderShown(app, walk);
    // Again, to another folder.
    openPdfEditWithATurnedPage(app);
    openFolder(app, holiday, QStringLiteral("Leave"));
    waitForFolderShown(app, holiday);
}
