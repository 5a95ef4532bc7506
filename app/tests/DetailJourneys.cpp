// Journeys through the folder view's detail mode: one photo large, stepped through with the
// viewer's buttons, with the folder view's detail menu and add-on buttons.
#include "app/tests/journey/Journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>

#include <cstdlib>
#include <limits>
#include <utility>

using journey::Item;
using journey::Widget;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kSpringWalk = QStringLiteral("2023-03 Spring walk");

// The middle half of a picture as 8 x 8 mean colours.
QImage signature(const QImage& picture, const QRect& drawn)
{
    const QRect middle = drawn.adjusted(drawn.width() / 4, drawn.height() / 4, -drawn.width() / 4, -drawn.height() / 4);
    return picture.copy(middle).convertToFormat(QImage::Format_RGB32).scaled(8, 8, Qt::IgnoreAspectRatio,
                                                                             Qt::SmoothTransformation);
}

int distance(const QImage& a, const QImage& b)
{
    int sum = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum;
}

// The photo of the folder that the viewer's area looks most like: each photo is placed as
// the viewer fits it (whole, centred) and the middles compared.
QString drawnPhoto(const QImage& screen, const QRect& area, const QString& folder)
{
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    // Each photo is read once: its size and its middle's signature.
    static QMap<QString, std::pair<QSize, QImage>> photos;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!photos.contains(path)) {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            const QImage photo = reader.read();
            if (photo.isNull())
                throw journey::JourneyError(QStringLiteral("cannot read %1: %2").arg(path, reader.errorString()));
            photos.insert(path, {photo.size(), signature(photo, photo.rect())});
        }
        const auto& [size, middle] = photos[path];
        QRect drawn(QPoint(0, 0), size.scaled(area.size(), Qt::KeepAspectRatio));
        drawn.moveCenter(area.center());
        const int d = distance(signature(screen, drawn), middle);
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    return best;
}

// The viewer shows the picture of that file, and the grid beneath follows it with its selection.
void expectShown(journey::Session& app, const QString& file)
{
    app.waitForItem(kGrid, file, [](const Item& i) { return i.selected; },
                    QStringLiteral("the grid's selection follows the viewer to %1").arg(file));
    const Widget picture = app.waitForWidget(QStringLiteral("oPlaceViewerView"));
    const QString folder = app.sampleFolder(kSpringWalk);
    QString drawn;
    app.waitUntil(QStringLiteral("the viewer draws %1").arg(file), [&] {
        const QImage screen = app.grabScreen();
        if (!journey::Session::holdsPicture(screen, picture.visibleRect))
            return false;
        drawn = drawnPhoto(screen, picture.visibleRect, folder);
        return drawn == file;
    });
    app.screenshot(QStringLiteral("viewer-") + file);
}

Widget openViewer(journey::Session& app, const QString& file)
{
    app.useSampleLibrary();
    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    app.doubleClickItem(kGrid, file);
    return app.waitForWidget(QStringLiteral("DetailViewFrame"));
}

} // namespace

LUMENO_JOURNEY(detail, NextAndPrevious)
{
    openViewer(app, QStringLiteral("IMG_0001.jpg"));
    expectShown(app, QStringLiteral("IMG_0001.jpg"));
    // Above the landscape photo, the viewer's own dark ground, not the style's white.
    const QRect viewer = app.waitForWidget(QStringLiteral("oPlaceViewerView")).visibleRect;
    const QImage screen = app.grabScreen();
    int light = 0;
    for (int x = viewer.left(); x <= viewer.right(); ++x)
        light += qGray(screen.pixel(x, viewer.top() + 4)) > 128 ? 1 : 0;
    EXPECT_LT(light, viewer.width() / 10) << "the viewer's ground is light";
    EXPECT_FALSE(app.waitForWidget(QStringLiteral("previousButton")).enabled) << "nothing comes before the first photo";
    app.clickWidget(QStringLiteral("nextButton"));
    expectShown(app, QStringLiteral("IMG_0002.jpg"));
    app.clickWidget(QStringLiteral("nextButton"));
    expectShown(app, QStringLiteral("IMG_0003.jpg"));
    app.clickWidget(QStringLiteral("previousButton"));
    expectShown(app, QStringLiteral("IMG_0002.jpg"));
    // Back to the thumbnails, the photo last shown selected.
    app.clickWidget(QStringLiteral("thumbnailButton"));
    app.waitUntil(QStringLiteral("the grid is back"), [&] { return app.widget(kGrid).has_value(); });
    app.waitForItem(kGrid, QStringLiteral("IMG_0002.jpg"), [](const Item& i) { return i.selected && i.onScreen; });
}

LUMENO_JOURNEY(detail, MenuRatesAndDeletesTheShownPhoto)
{
    openViewer(app, QStringLiteral("IMG_0002.jpg"));
    expectShown(app, QStringLiteral("IMG_0002.jpg"));
    // The host's detail bar stands in the viewer's control strip, its Correct button with it.
    const Widget place = app.waitForWidget(QStringLiteral("oPlaceActionButtonView"));
    const Widget correct = app.waitForWidget(QStringLiteral("Correct"));
    EXPECT_FALSE(correct.visibleRect.isEmpty());
    EXPECT_TRUE(place.visibleRect.contains(correct.visibleRect.center()));

    const Widget picture = app.waitForWidget(QStringLiteral("oPlaceViewerView"));
    app.rightClick(picture.visibleRect.center());
    app.chooseMenuItem({QStringLiteral("Rating"), QString(3, QChar(0x2605))});

    const QString folder = app.sampleFolder(kSpringWalk);
    const QByteArray photo = journey::contentsOf(folder + QStringLiteral("/IMG_0003.jpg"));
    app.clickWidget(QStringLiteral("nextButton"));
    expectShown(app, QStringLiteral("IMG_0003.jpg"));
    app.rightClick(picture.visibleRect.center());
    app.chooseMenuItem(QStringLiteral("Move to Trash"));
    // The question names the photo and where it goes.
    app.waitForAlert(QStringLiteral("move “IMG_0003.jpg” to the Trash"));
    app.answerAlert(QStringLiteral("Yes"));
    // The next photo takes its place; the deleted one is in the Trash.
    expectShown(app, QStringLiteral("IMG_0004.jpg"));
    app.waitForItemGone(kGrid, QStringLiteral("IMG_0003.jpg"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/IMG_0003.jpg")));
    EXPECT_EQ(journey::contentsOf(app.trashed(folder + QStringLiteral("/IMG_0003.jpg")).file), photo);

    app.stop();
    EXPECT_TRUE(app.catalogctl({QStringLiteral("show"), folder + QStringLiteral("/IMG_0002.jpg")}).contains("rating: 3"));
    int status = -1;
    app.catalogctl({QStringLiteral("show"), folder + QStringLiteral("/IMG_0003.jpg")}, &status);
    EXPECT_EQ(status, 3);
}

// A photo outside the library's folders shown large: its Person button is offered, and a click
// on it says why no face can be named on it, leaving the button up.
LUMENO_JOURNEY(detail, PersonOnAPhotoOutsideTheCatalogSaysWhy)
{
    app.useSampleLibrary(false);
    const QString elsewhere = app.home() + QStringLiteral("/Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::copy(app.sampleFolder(kSpringWalk) + QStringLiteral("/IMG_0001.jpg"),
                            elsewhere + QStringLiteral("/stranger.jpg")));
    app.openMainWindow({elsewhere});
    app.doubleClickItem(kGrid, QStringLiteral("stranger.jpg"));
    app.waitForWidget(QStringLiteral("DetailViewFrame"));
    app.waitForWidget(QStringLiteral("Person"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the Person button is offered"));
    app.clickWidget(QStringLiteral("Person"));
    app.waitForAlert(QStringLiteral("not in one of the library's folders"));
    app.screenshot(QStringLiteral("person-says-why"));
    app.answerAlert(QStringLiteral("OK"));
    const Widget person = app.waitForWidget(QStringLiteral("Person"));
    EXPECT_FALSE(person.checked.value_or(false)) << "the Person mode stayed off";
}

// The viewer's zoom: each click on the plus button raises the scale, until the landscape photo
// fills the viewer from top to bottom (no ground left above it); Fit puts the scale back and the
// whole photo in view again.
LUMENO_JOURNEY(detail, ZoomInFillsTheViewerAndFitShowsTheWholePhotoAgain)
{
    openViewer(app, QStringLiteral("IMG_0001.jpg"));
    expectShown(app, QStringLiteral("IMG_0001.jpg"));
    const QRect viewer = app.waitForWidget(QStringLiteral("oPlaceViewerView")).visibleRect;
    const QRect top(viewer.left(), viewer.top() + 2, viewer.width(), 8);
    const auto scale = [&] { return app.waitForWidget(QStringLiteral("zoomSlider")).value.value_or(-1); };
    const int fitted = scale();
    ASSERT_FALSE(journey::Session::holdsPicture(app.grabScreen(), top)) << "the fitted photo leaves no ground above it";

    int clicks = 0;
    for (int last = fitted; !journey::Session::holdsPicture(app.grabScreen(), top); ++clicks) {
        ASSERT_LT(clicks, 12) << "the photo never fills the viewer; the scale is at " << last;
        app.clickWidget(QStringLiteral("zoomInButton"));
        app.waitUntil(QStringLiteral("the scale rises"), [&] { return scale() > last; });
        last = scale();
        // The picture drawn at the new scale.
        app.waitUntil(QStringLiteral("the viewer draws a picture"),
                      [&] { return journey::Session::holdsPicture(app.grabScreen(), viewer); });
    }
    EXPECT_GT(clicks, 0);
    EXPECT_GT(scale(), fitted);
    app.screenshot(QStringLiteral("zoomed"));

    app.clickWidget(QStringLiteral("fitButton"));
    app.waitUntil(QStringLiteral("Fit puts the scale back"), [&] { return scale() == fitted; });
    app.waitUntil(QStringLiteral("the ground is back above the photo"),
                  [&] { return !journey::Session::holdsPicture(app.grabScreen(), top); });
    expectShown(app, QStringLiteral("IMG_0001.jpg"));
}
