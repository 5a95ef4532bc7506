// Journeys through folders of pictures whose headers declare far more than is safe to decode:
// the program shows them as pictures it could not make, names them, and stays small and
// answering while it does.
#include "app/tests/journey/Journey.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using journey::Item;
using journey::isDrawn;

namespace {

const QString kGrid = QStringLiteral("Thumbnails");
const QString kTree = QStringLiteral("Navigation");
const QString kSpringWalk = QStringLiteral("2023-03 Spring walk");

// The peak resident size of a process so far, in bytes; -1 when it cannot be read.
qint64 peakResident(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

// A folder of the library holding a 700-byte progressive JPEG that declares 65000 x 65000
// pixels (for its thumbnail the program grew by 0.6 GB a second until the kernel killed it),
// its baseline twin, PNGs of 10^12 and 4 x 10^8 pixels in 69 bytes, a TIFF of 3.6 x 10^9 over a
// strip of 256 bytes, and sound pictures of 16000 and 20000 pixels a side beside a photo: the
// sound ones are drawn, each of the others shows the failure icon under its name, the
// information panel and the viewer name the one chosen, and the program grows by far less
// than half a gigabyte over it all.
LUMENO_JOURNEY(folder, PicturesPastWhatTheyHoldAreNamedAndTheProgramStaysSmall)
{
    app.useSampleLibrary(false);
    const QString folder = app.sampleLibrary() + QStringLiteral("/Photos/Oversized");
    const QStringList refused {QStringLiteral("progressive-65000.jpg"), QStringLiteral("baseline-65000.jpg"),
                               QStringLiteral("declares-1000000.png"), QStringLiteral("declares-20000.png"),
                               QStringLiteral("declares-60000.tif")};
    const QStringList sound {QStringLiteral("sound-progressive-16000.jpg"), QStringLiteral("sound-baseline-20000.jpg")};
    ASSERT_TRUE(testsupport::makeOversizedPictures(folder, refused + sound));
    ASSERT_TRUE(QFile::copy(app.sampleFolder(kSpringWalk) + QStringLiteral("/IMG_0001.jpg"), folder + QStringLiteral("/IMG_0001.jpg")));

    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    app.waitForItem(kGrid, QStringLiteral("IMG_0001.jpg"), isDrawn);
    const qint64 pid = app.programPid();
    const qint64 before = peakResident(pid);
    ASSERT_GT(before, 0);

    app.clickItem(kTree, QStringLiteral("Oversized"));
    const QStringList names = QStringList(refused) << sound << QStringLiteral("IMG_0001.jpg");
    app.waitUntil(QStringLiteral("every cell of the folder is made: a picture, or the icon of one that could not be"), [&] {
        const QList<Item> items = app.items(kGrid);
        if (items.size() != names.size())
            return false;
        return std::all_of(items.cbegin(), items.cend(), [&](const Item& i) {
            return names.contains(i.name) && i.ready && i.failed == refused.contains(i.name);
        });
    });
    app.screenshot(QStringLiteral("grid"));
    for (const QString& name : sound + QStringList {QStringLiteral("IMG_0001.jpg")}) {
        const Item cell = app.revealItem(kGrid, name);
        EXPECT_TRUE(isDrawn(cell)) << name.toStdString();
    }

    // One of them chosen: the information panel names it. Shown large from the first cell on,
    // the viewer steps through every one as a person looks at them, the grid's selection
    // following it.
    const QString chosen = QStringLiteral("progressive-65000.jpg");
    app.clickItem(kGrid, chosen);
    app.waitForItem(QStringLiteral("oInfoTableView"), chosen, {}, QStringLiteral("the information panel names the picture"));
    QList<Item> order = app.items(kGrid);
    std::sort(order.begin(), order.end(), [](const Item& a, const Item& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    app.doubleClickItem(kGrid, order.first().name);
    app.waitForWidget(QStringLiteral("oPlaceViewerView"));
    for (qsizetype i = 1; i < order.size(); ++i) {
        app.clickWidget(QStringLiteral("nextButton"));
        app.waitForItem(kGrid, order[i].name, [](const Item& item) { return item.selected; },
                        QStringLiteral("the viewer shows %1").arg(order[i].name));
        if (order[i].name == chosen)
            app.screenshot(QStringLiteral("viewer-refused"));
    }
    app.clickWidget(QStringLiteral("thumbnailButton"));
    app.waitUntil(QStringLiteral("the grid is back"), [&] { return app.widget(kGrid).has_value(); });

    const qint64 after = peakResident(pid);
    // Under the 500 MB any one file may cost, with the viewer's neighbours and the grid's
    // thumbnails decoded side by side (the fault it guards against grew by gigabytes).
    EXPECT_LT(after - before, qint64(450) << 20) << "grew from " << before << " to " << after << " bytes at its peak";
    EXPECT_TRUE(app.isRunning());
    app.stop();
}
