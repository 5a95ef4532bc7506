// Journeys through the scan add-on: the built program and its scanning program on SANE's
// "test" backend, used as a person uses them.
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>
#include <sys/stat.h>

namespace {

// SANE's "test" backend as the only scanner: a sheet of `widthMm` x `heightMm`.
QString saneConfig(journey::Session& app, double widthMm, double heightMm)
{
    const QString folder = app.folder() + QStringLiteral("/sane");
    QDir().mkpath(folder);
    QFile dll(folder + QStringLiteral("/dll.conf"));
    QFile test(folder + QStringLiteral("/test.conf"));
    if (!dll.open(QIODevice::WriteOnly) || !test.open(QIODevice::WriteOnly))
        throw journey::JourneyError(QStringLiteral("the SANE configuration cannot be written"));
    dll.write("test\n");
    test.write(QStringLiteral("number_of_devices 1\nmode Color\ndepth 8\nresolution 75\ntest-picture \"Color pattern\"\n"
                              "tl_x 0.0\ntl_y 0.0\nbr_x %1\nbr_y %2\n")
                   .arg(widthMm)
                   .arg(heightMm)
                   .toUtf8());
    return folder;
}

// The scanned file the list holds under that extension, waited for; `count` of them.
QStringList waitForScans(journey::Session& app, const QString& extension, int count)
{
    QStringList names;
    app.waitUntil(QStringLiteral("%1 scanned %2 file(s) are listed").arg(count).arg(extension), [&] {
        names.clear();
        for (const journey::Item& item : app.items(QStringLiteral("oScanList"))) {
            if (item.name.endsWith(extension))
                names.append(item.name);
        }
        return names.size() >= count;
    }, 120000);
    return names;
}

// Whether every pixel of the rectangle is close to `colour`.
bool plain(const QImage& screen, const QRect& rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) > 12 || std::abs(qGreen(p) - qGreen(colour)) > 12
                || std::abs(qBlue(p) - qBlue(colour)) > 12)
                return false;
        }
    return true;
}

} // namespace

// A 100 x 140 mm document scanned at the Document scan's 300 dpi comes back as a PDF whose
// page is 100 x 140 mm, listed among the scanned pages.
LUMENO_JOURNEY(scan, PdfPageSize)
{
    app.setProgramEnvironment(QStringLiteral("SANE_CONFIG_DIR"), saneConfig(app, 100, 140));
    app.openMainWindow();
    app.clickItem(QStringLiteral("oOutlineView"), QStringLiteral("Scan"));
    app.waitForWidget(QStringLiteral("Document"));
    app.screenshot(QStringLiteral("scan-view"));
    app.clickWidget(QStringLiteral("Document"));
    const QString pdf = app.picturesFolder() + QStringLiteral("/Lumeno/") + waitForScans(app, QStringLiteral(".pdf"), 1).first();
    app.screenshot(QStringLiteral("scanned"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
    ASSERT_TRUE(size.hasMatch()) << text.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble() / 72 * 25.4, 100.0, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble() / 72 * 25.4, 140.0, 1.0);
}

// The scan screen in the usual 1400 x 900 window: its bar shows every command whole (what has
// no room moves into More), its list is dark as the window, pages turned together are drawn
// turned with nothing of the old picture left, a PDF among them is said to stay as it is,
// and a page renamed with Return is named anew in the information panel. The scans get the
// mode the umask gives new files.
LUMENO_JOURNEY(scan, TurnRenameAndTheBar)
{
    app.setProgramEnvironment(QStringLiteral("SANE_CONFIG_DIR"), saneConfig(app, 60, 90));
    app.openMainWindow();
    app.clickItem(QStringLiteral("oOutlineView"), QStringLiteral("Scan"));
    app.waitForWidget(QStringLiteral("Document"));
    const QStringList commands {"Auto Scan", "Photo", "Document", "Custom", "Stitch", "Driver", "Settings", "More",
                                "Thumbnails", "Page", "Trim"};
    const std::optional<journey::Window> main = [&] {
        for (const journey::Window& w : app.windows())
            if (!w.popup && !w.modal && w.rect.width() > 1000)
                return std::optional<journey::Window>(w);
        return std::optional<journey::Window>();
    }();
    ASSERT_TRUE(main);
    app.screenshot(QStringLiteral("bar"));
    QStringList shown;
    for (const QString& name : commands) {
        for (const journey::Widget& w : app.widgets(name)) {
            if (!w.visible || w.window != main->title)
                continue;
            shown.append(name);
            EXPECT_EQ(w.visibleRect, w.rect) << name.toStdString() << " is cut off";
            EXPECT_GE(w.rect.width(), w.minimumWidth) << name.toStdString() << " is narrower than its text";
            EXPECT_TRUE(main->rect.contains(w.rect)) << name.toStdString() << " lies outside the window";
        }
    }
    for (const char* needed : {"Auto Scan", "Photo", "Document", "Thumbnails"})
        EXPECT_TRUE(shown.contains(QLatin1String(needed))) << needed << " among " << shown.join(", ").toStdString();
    // The scan commands left out are in More's menu, in their order.
    QStringList leftOut;
    for (const QString& name : commands.mid(0, 7))
        if (!shown.contains(name))
            leftOut.append(name);
    if (!leftOut.isEmpty()) {
        ASSERT_TRUE(shown.contains(QStringLiteral("More")));
        app.clickWidget(QStringLiteral("More"));
        QStringList offered;
        app.waitUntil(QStringLiteral("More's menu opens"), [&] {
            const QList<QList<journey::Item>> menus = app.openMenus();
            offered.clear();
            if (!menus.isEmpty())
                for (const journey::Item& item : menus.last())
                    offered.append(item.name);
            return !offered.isEmpty();
        });
        EXPECT_EQ(offered, leftOut);
        app.screenshot(QStringLiteral("more"));
        app.key(QStringLiteral("Escape"));
    }

    const mode_t before = ::umask(022);
    ::umask(before);
    app.clickWidget(QStringLiteral("Auto Scan"));
    waitForScans(app, QStringLiteral(".jpg"), 1);
    app.clickWidget(QStringLiteral("Auto Scan"));
    const QStringList pictures = waitForScans(app, QStringLiteral(".jpg"), 2);
    app.clickWidget(QStringLiteral("Document"));
    waitForScans(app, QStringLiteral(".pdf"), 1);
    const QString scans = app.picturesFolder() + QStringLiteral("/Lumeno");
    for (const QString& name : QDir(scans).entryList(QDir::Files)) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(scans + QLatin1Char('/') + name).constData(), &info), 0);
        EXPECT_EQ(int(info.st_mode & 07777), int(0666 & ~before)) << name.toStdString();
    }

    // The list is dark where it holds no page.
    const journey::Widget list = app.waitForWidget(QStringLiteral("oScanList"));
    for (const QString& name : pictures) {
        app.waitUntil(QStringLiteral("%1 shows its picture").arg(name), [&] {
            const std::optional<journey::Item> item = app.item(QStringLiteral("oScanList"), name);
            return item && journey::Session::holdsPicture(app.grabScreen(), item->rect);
        });
    }
    QImage screen = app.screenshot(QStringLiteral("scanned"));
    const QPoint empty = list.visibleRect.bottomRight() - QPoint(20, 20);
    const QRgb background = screen.pixel(empty);
    EXPECT_LT(qGray(background), 100) << "the list's background is " << QColor(background).name().toStdString();

    // A page turned: its cell, now shorter, keeps nothing of what it showed.
    const QRect was = app.item(QStringLiteral("oScanList"), pictures.first())->rect;
    app.clickItem(QStringLiteral("oScanList"), pictures.first());
    app.clickWidget(QStringLiteral("Rotate Right"));
    app.waitUntil(QStringLiteral("the turned picture is drawn"), [&] {
        const std::optional<journey::Item> item = app.item(QStringLiteral("oScanList"), pictures.first());
        return item && item->rect.height() < was.height();
    });
    // The screenshot is taken once the program has painted what the turn left to paint.
    screen = app.screenshot(QStringLiteral("turned"));
    const QRect now = app.item(QStringLiteral("oScanList"), pictures.first())->rect;
    // What the old cell held below the new one (the list's edge aside, where its focus ring
    // may lie).
    const QRect left = QRect(was.left(), now.bottom() + 2, was.width(), was.bottom() - now.bottom() - 2)
        & list.visibleRect.adjusted(4, 4, -4, -4);
    ASSERT_GT(left.height(), 4);
    EXPECT_TRUE(plain(screen, left, background)) << "the old picture or name still shows below the turned one";

    // All three turned at once: the pictures turn, and the PDF is said to stay as it is.
    app.key(QStringLiteral("ctrl+a"));
    app.waitUntil(QStringLiteral("the three pages are selected"), [&] {
        int selected = 0;
        for (const journey::Item& item : app.items(QStringLiteral("oScanList")))
            selected += item.selected;
        return selected == 3;
    });
    const QRect second = app.item(QStringLiteral("oScanList"), pictures.last())->rect;
    app.clickWidget(QStringLiteral("Rotate Right"));
    app.waitForAlert(QStringLiteral("PDF Edit"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitUntil(QStringLiteral("the other picture is drawn turned"), [&] {
        const std::optional<journey::Item> item = app.item(QStringLiteral("oScanList"), pictures.last());
        return item && item->rect.height() < second.height();
    });
    app.screenshot(QStringLiteral("all-turned"));

    // Renamed with Return: the information panel names the page anew.
    app.clickItem(QStringLiteral("oScanList"), pictures.first());
    app.key(QStringLiteral("F2"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("Receipt"));
    app.key(QStringLiteral("Return"));
    app.waitForItem(QStringLiteral("oScanList"), QStringLiteral("Receipt.jpg"));
    app.waitUntil(QStringLiteral("the information panel names the page anew"), [&] {
        for (const journey::Item& row : app.items(QStringLiteral("oInfoTableView")))
            if (row.name.contains(QLatin1String("Receipt.jpg")))
                return true;
        return false;
    });
    EXPECT_TRUE(QFileInfo::exists(scans + QStringLiteral("/Receipt.jpg")));
    app.screenshot(QStringLiteral("renamed"));
}

// The scan screen by the keyboard alone, read by a screen reader: with a page scanned, Tab
// comes to the commands, the list of pages, the bar under it and the zoom; the single-page
// view is walked the same way and left again by its keys, and a page is trimmed by them.
LUMENO_JOURNEY(scan, TheScreenByKeyboard)
{
    const journey::ScreenReader reader(app);
    app.setProgramEnvironment(QStringLiteral("SANE_CONFIG_DIR"), saneConfig(app, 60, 90));
    app.openMainWindow();
    app.clickItem(QStringLiteral("oOutlineView"), QStringLiteral("Scan"));
    app.waitForWidget(QStringLiteral("Auto Scan"));
    app.clickWidget(QStringLiteral("Auto Scan"));
    const QString page = waitForScans(app, QStringLiteral(".jpg"), 1).first();
    app.clickItem(QStringLiteral("oScanList"), page);
    app.screenshot(QStringLiteral("list"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Lumeno"),
        {QStringLiteral("Auto Scan"), QStringLiteral("Document"), QStringLiteral("oScanList"), QStringLiteral("Rotate Right"),
         QStringLiteral("Thumbnails"), QStringLiteral("Zoom")},
        80));
    // The views are one choice: Tab comes to the one shown, the arrows choose another.
    for (int i = 0; i < 30 && app.focusWidget() && app.focusWidget()->accessibleName != QLatin1String("Thumbnails"); ++i)
        app.key(QStringLiteral("Tab"));
    app.key(QStringLiteral("Right"));
    app.waitForWidget(QStringLiteral("Page"), [](const journey::Widget& w) { return w.checked.value_or(false); },
                      QStringLiteral("the arrow chooses the single-page view"));
    app.screenshot(QStringLiteral("page"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Lumeno"), {QStringLiteral("Page"), QStringLiteral("Zoom"), QStringLiteral("Navigation")}, 80));

    const auto tabTo = [&](const QString& name) {
        for (int i = 0; i < 30 && app.focusWidget() && app.focusWidget()->accessibleName != name; ++i)
            app.key(QStringLiteral("Tab"));
    };
    // Trimmed by the keys: the frame, reached by Tab, is made narrower and moved by the arrows,
    // and the trimming applied from its button.
    tabTo(QStringLiteral("Page"));
    app.key(QStringLiteral("Right"));
    app.waitForWidget(QStringLiteral("Trim"), [](const journey::Widget& w) { return w.checked.value_or(false); },
                      QStringLiteral("the arrow chooses the trimming"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Lumeno"), {QStringLiteral("Trimming frame"), QStringLiteral("Apply Trimming")}, 80));
    tabTo(QStringLiteral("Trimming frame"));
    const QString whole = app.focusWidget()->text;
    for (int i = 0; i < 10; ++i)
        app.key(QStringLiteral("shift+Left"));
    app.key(QStringLiteral("Right"));
    QString trimmed;
    app.waitUntil(QStringLiteral("the frame follows the keys"), [&] {
        trimmed = app.focusWidget() ? app.focusWidget()->text : QString();
        return trimmed != whole && trimmed.contains(QRegularExpression(QStringLiteral("from [1-9]")));
    });
    app.screenshot(QStringLiteral("trimmed"));
    tabTo(QStringLiteral("Apply Trimming"));
    app.key(QStringLiteral("space"));
    // Applied, the page shows trimmed, and the trimming can be undone.
    app.waitForWidget(QStringLiteral("Page"), [](const journey::Widget& w) { return w.checked.value_or(false); },
                      QStringLiteral("the trimmed page is shown"));
    app.waitForWidget(QStringLiteral("Undo"), [](const journey::Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the trimming is applied"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Lumeno"), {QStringLiteral("Trim"), QStringLiteral("Zoom"), QStringLiteral("Auto Scan")}, 80));
    // Back to the thumbnails by the arrows, from the view button Tab comes to.
    tabTo(QStringLiteral("Trim"));
    app.key(QStringLiteral("Left"));
    app.key(QStringLiteral("Left"));

    // A scanned PDF in the single-page view: its page bar is walked too.
    app.waitForWidget(QStringLiteral("Thumbnails"), [](const journey::Widget& w) { return w.checked.value_or(false); },
                      QStringLiteral("the arrow goes back to the thumbnails"));
    app.clickWidget(QStringLiteral("Document"));
    app.clickItem(QStringLiteral("oScanList"), waitForScans(app, QStringLiteral(".pdf"), 1).first());
    tabTo(QStringLiteral("Thumbnails"));
    app.key(QStringLiteral("Right"));
    app.waitForWidget(QStringLiteral("Page number"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("the PDF's page bar is shown"));
    app.screenshot(QStringLiteral("pdf-page"));
    journey::expectUsableByKeyboard(
        journey::walkByKeyboard(app, reader, QStringLiteral("Lumeno"), {QStringLiteral("Page number"), QStringLiteral("Zoom")}, 80));
}

// Trim chosen by the arrows on the view buttons: the frame takes the keyboard, so the next
// arrows move the frame at once rather than choosing another view.
LUMENO_JOURNEY(scan, TheFrameTakesTheKeysOnceTrimIsChosen)
{
    app.setProgramEnvironment(QStringLiteral("SANE_CONFIG_DIR"), saneConfig(app, 60, 90));
    app.openMainWindow();
    app.clickItem(QStringLiteral("oOutlineView"), QStringLiteral("Scan"));
    app.waitForWidget(QStringLiteral("Auto Scan"));
    app.clickWidget(QStringLiteral("Auto Scan"));
    const QString page = waitForScans(app, QStringLiteral(".jpg"), 1).first();
    app.clickItem(QStringLiteral("oScanList"), page);
    for (int i = 0; i < 30 && app.focusWidget() && app.focusWidget()->accessibleName != QLatin1String("Thumbnails"); ++i)
        app.key(QStringLiteral("Tab"));
    app.key(QStringLiteral("Right"));
    app.waitForWidget(QStringLiteral("Page"), [](const journey::Widget& w) { return w.checked.value_or(false); },
                      QStringLiteral("the arrow chooses the single-page view"));
    app.key(QStringLiteral("Right"));
    app.waitForWidget(QStringLiteral("Trim"), [](const journey::Widget& w) { return w.checked.value_or(false); },
                      QStringLiteral("the arrow chooses the trimming"));
    app.waitForWidget(QStringLiteral("Trimming frame"), [](const journey::Widget& w) { return w.focus; },
                      QStringLiteral("the trimming frame has the keyboard"));
    const QString whole = app.focusWidget()->text;
    for (int i = 0; i < 10; ++i)
        app.key(QStringLiteral("shift+Left"));
    app.key(QStringLiteral("Right"));
    app.waitUntil(QStringLiteral("the frame follows the keys"), [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        return focus && focus->accessibleName == QLatin1String("Trimming frame") && focus->text != whole
            && focus->text.contains(QRegularExpression(QStringLiteral("from [1-9]")));
    });
    EXPECT_TRUE(app.waitForWidget(QStringLiteral("Trim")).checked.value_or(false)) << "the arrows left the trimming";
    app.screenshot(QStringLiteral("trimmed-by-keys"));
}
