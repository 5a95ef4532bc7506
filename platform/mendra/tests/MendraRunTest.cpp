// A run through the callback table with a stand-in host: the window lists the host's
// pictures, saves corrected copies under new names beside their sources, refuses a second
// run while one is open, and on closing stores its place and ends the run.
#include "platform/mendra/MendraApi.h"
#include "platform/mendra/MendraEngineWindow.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The callbacks in the table take no user pointer, so what they serve and what they record lives
// in this one object, reached through the global host. The first three vectors are parallel: entry
// i of each belongs to picture i + 1.
struct Host {
    std::vector<std::string> paths;
    std::vector<QImage> images;  // RGB888, rows padded to four bytes by QImage
    std::vector<BITMAPINFOHEADER> headers;
    struct Saved {
        uint32_t index;
        std::string name, folder;
        uint32_t format;
        bool custom;
        int width, height;
    };
    std::vector<Saved> saved;
    int ends = 0;
    MendraWindowPos position { 0, 0, 0, 0 };
};
// It has to be set before ImageProcessStartUp and stay set until the last window has closed,
// because the callbacks dereference it without a check.
Host* host = nullptr;

uint32_t count(uint32_t* n)
{
    *n = uint32_t(host->paths.size());
    return 0;
}
// Picture numbers start at 1, so index 0 and anything above the count are refused. The two strings
// are heap copies that the caller holds until it passes them to releaseFileName.
uint32_t fileName(uint32_t index, char** name, char** path)
{
    if (index < 1 || index > host->paths.size())
        return 1;
    // For a path ending in "/beach.jpg" the name is "beach.jpg". With no slash at all, rfind gives
    // npos, npos + 1 wraps to 0, and the whole path becomes the name.
    const std::string& p = host->paths[index - 1];
    *path = strdup(p.c_str());
    *name = strdup(p.substr(p.rfind('/') + 1).c_str());
    return 0;
}
uint32_t releaseFileName(uint32_t, char* name, char* path)
{
    // Pairs with the strdup calls in fileName, so it has to be free and not delete.
    free(name);
    free(path);
    return 0;
}
// Lends the host's own pixels and header instead of copying them. Both pointers stay good only
// while the images and headers vectors are not resized.
uint32_t image(uint32_t index, MendraImageData* data, BITMAPINFOHEADER** header, void** pixels)
{
    if (index < 1 || index > host->images.size())
        return 1;
    QImage& picture = host->images[index - 1];
    BITMAPINFOHEADER& h = host->headers[index - 1];
    h = {};
    h.biSize = 40;
    h.biWidth = picture.width();
    // A negative height marks the rows as running from the top down, which is how QImage stores
    // them.
    h.biHeight = -picture.height();
    h.biPlanes = 1;
    h.biBitCount = 24;
    // Includes the row padding: 90 pixels take 270 bytes, padded to 272, and 61 rows make 16592
    // bytes.
    h.biSizeImage = uint32_t(picture.sizeInBytes());
    data->width = uint32_t(picture.width());
    data->height = uint32_t(picture.height());
    data->reserved8 = 8;
    data->index = index;
    *header = &h;
    *pixels = picture.bits();
    return 0;
}
// Nothing to free, since image() only lent memory that Host owns.
uint32_t release(uint32_t)
{
    return 0;
}
uint32_t save(uint32_t index, const char* name, const char* folder, uint32_t format, MendraImageData* data,
              BITMAPINFOHEADER* header, void*)
{
    // Turns the negative top-down height back into a positive one, so a header with -61 is
    // recorded as 61.
    host->saved.push_back({ index, name, folder, format, data->customProcessed != 0, header->biWidth, -header->biHeight });
    return 0;
}
uint32_t end()
{
    // A counter and not a flag, so that a run ended twice would show.
    ++host->ends;
    return 0;
}
uint32_t savePosition(MendraWindowPos* position)
{
    host->position = *position;
    return 0;
}

// A closed window can still be in the list until its deferred deletion is delivered, hence the
// test for visibility.
mendra::MendraEngineWindow* openWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<mendra::MendraEngineWindow*>(widget);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

TEST(MendraRun, SavesCorrectedCopiesBesideTheSourcesAndEndsOnClose)
{
    QTemporaryDir dir;
    Host state;
    host = &state;
    for (const char* file : { "beach.jpg", "scan.tif" }) {
        QImage picture(90, 61, QImage::Format_RGB888);
        picture.fill(QColor(170, 120, 90));
        const std::string path = (dir.path() + QLatin1Char('/') + QLatin1String(file)).toStdString();
        picture.save(QString::fromStdString(path));
        state.paths.push_back(path);
        state.images.push_back(picture);
    }
    // Sized before the run starts, as image() indexes into it and hands out pointers to its
    // entries.
    state.headers.resize(2);

    MendraCallbackTable table {};
    table.getImageCount = count;
    table.getImageFileName = fileName;
    table.releaseImageFileName = releaseFileName;
    table.getImage = image;
    table.releaseImage = release;
    table.saveImage = save;
    table.imageProcessEnd = end;
    table.saveWindowPos = savePosition;
    MendraWindowPos place { 40, 50, 700, 500 };

    // The refused start must leave no run open, or the same table would be answered with busy on
    // the next line.
    EXPECT_EQ(ImageProcessStartUp(nullptr, &place, &table, 3), uint32_t(kMendraBadArgument));
    ASSERT_EQ(ImageProcessStartUp(nullptr, &place, &table, kMendraFlagCorrect), uint32_t(kMendraOK));
    EXPECT_EQ(ImageProcessStartUp(nullptr, &place, &table, kMendraFlagCorrect), uint32_t(kMendraBusy));
    mendra::MendraEngineWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->imageCount(), 2);
    EXPECT_EQ(window->imageList()->count(), 2);
    const auto* status = window->findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("2 pictures"));

    window->saveAll();
    ASSERT_EQ(state.saved.size(), 2u);
    // The name arrives without an extension; the kind of file travels separately in format.
    EXPECT_EQ(state.saved[0].name, "beach_corrected");
    EXPECT_EQ(state.saved[0].format, uint32_t(kMendraSaveJPEG));
    EXPECT_EQ(state.saved[1].name, "scan_corrected");
    EXPECT_EQ(state.saved[1].format, uint32_t(kMendraSaveTIFF));
    for (const Host::Saved& s : state.saved) {
        EXPECT_EQ(s.folder, dir.path().toStdString());
        EXPECT_TRUE(s.custom);
        EXPECT_EQ(s.width, 90);
        EXPECT_EQ(s.height, 61);
    }

    window->close();
    EXPECT_EQ(state.ends, 1);
    // The position started as all zeros, so a positive width shows that savePosition was called.
    EXPECT_GT(state.position.cx, 0);
    // No event loop runs here, so the deferred deletion of the closed window has to be delivered
    // by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The run is over: a new one may start.
    ASSERT_EQ(ImageProcessStartUp(nullptr, nullptr, &table, kMendraFlagEffect), uint32_t(kMendraOK));
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_TRUE(openWindow()->isEffectsMode());
    openWindow()->close();
    // The count carries on from the first run, so 2 means one more end.
    EXPECT_EQ(state.ends, 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cleared only after the second window has been deleted too, as state is about to go out of
    // scope.
    host = nullptr;
}

// Names are checked against what is on disk: photo.jpeg first gives photo_corrected.jpg, and once
// that file exists, photo_corrected_0001.jpg. The effect name has its own suffix, so the corrected
// copy does not force a number on it.
TEST(MendraRun, ASavedNameNeverTakesAnExistingFile)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("photo.jpeg"));
    QImage(4, 4, QImage::Format_RGB888).save(source);
    EXPECT_EQ(mendra::MendraEngineWindow::savePathFor(source, false), dir.filePath(QStringLiteral("photo_corrected.jpg")));
    QImage(4, 4, QImage::Format_RGB888).save(dir.filePath(QStringLiteral("photo_corrected.jpg")));
    EXPECT_EQ(mendra::MendraEngineWindow::savePathFor(source, false), dir.filePath(QStringLiteral("photo_corrected_0001.jpg")));
    EXPECT_EQ(mendra::MendraEngineWindow::savePathFor(source, true), dir.filePath(QStringLiteral("photo_effect.jpg")));
}

} // namespace
