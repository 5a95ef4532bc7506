// Calendar benchmark, in one run on one catalog:
//   - creating the calendar hub (CalendarViewController), which loads every dated file and
//     every event into its caches, on a catalog of 100,000 dated files and 1,000 events, beside
//     the raw SQLite query of the same file rows (sorted by shooting date, then name) on the
//     same file, keeping the four columns the hub keeps (and, for comparison, keeping only the
//     id and name, which spares decoding the folders);
//   - applying one change set of 100 updated files (new shooting dates) to that cache;
//   - scrolling the month stack one month per step over two years, each step laid out and
//     painted, beside painting the same day cells as plain numbered boxes (the least a month
//     can cost). The pictures' decodes are held back: they run off the main thread.
//   - opening the calendar as the tree's Calendar node does (the hub made, its view made and
//     shown) on a second catalog of 30 photos of 12 megapixels, one a day over the month it
//     opens to, until every day picture on screen is painted; beside Qt decoding the same
//     pictures at the cells' size one after another, and the hub's creation alone.
// Targets: creation at most twice the raw query; the change set within 16 ms (one frame), as
// the registration thread waits for it; month steps with a median frame of at most 8 ms and
// none above 16 ms; the opening to its day pictures within 200 ms.
//
//   calendar_bench [FOLDER] [--opening]
// The catalog is made in FOLDER (default: a temporary folder) and removed afterwards. With
// --opening only the calendar's opening to its day pictures is timed (for profiling it).
#include "bench/BenchTargets.h"
#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarGroupViewController.h"
#include "addons/calendar/main/CalendarThumbnailGroupView.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/views/CalendarGroupStackView.h"
#include "addons/calendar/views/CalendarDayViewController.h"
#include "addons/calendar/views/CalendarMonthView.h"
#include "addons/calendar/views/CalendarPrimaryImageQueue.h"
#include "addons/calendar/util/CalendarDays.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFileObject.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QMenu>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFiles = 100000;
constexpr int kEvents = 1000;
constexpr int kUpdated = 100;
constexpr int kRuns = 3;

constexpr int kScrollMonths = 24;
constexpr int kScrollPasses = 3;

// The reference frame: a month's worth of plain boxes with their day numbers.
class PlainMonth : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(30, 30, 30));
        const int cell = (width() - 5) / 7 + 1;
        for (int index = 0; index < 42; ++index) {
            const QRect box((index % 7) * (cell - 1), (index / 7) * (cell - 1), cell, cell);
            if (box.top() > height())
                break;
            painter.setPen(QColor(128, 128, 128));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            painter.setPen(QColor(96, 96, 96));
            painter.drawText(box, Qt::AlignCenter, QString::number(index + 1));
        }
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The catalog's SQLite file below the data folder.
QString databaseFile(const QString& folder)
{
    if (QFileInfo(folder).isFile())
        return folder;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(16).startsWith("SQLite format 3"))
            return path;
    }
    return {};
}

// The rows the calendar shows, as SQLite hands them out, kept with the four columns the hub
// keeps of each (id, date, name and folder) or with `lean` only the id and name.
struct RawRow {
    qint64 id;
    qint64 taken;
    QString name;
    QString folder;
};

int rawQuery(const QString& path, bool lean)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT fileId, takenDateTime, fileName, folderPath FROM files WHERE fileState <> 0 "
                       "AND filetype IN (1, 2, 4) ORDER BY takenDateTime, fileName COLLATE NOCASE",
                       -1, &statement, nullptr);
    int rows = 0;
    std::vector<RawRow> kept;
    kept.reserve(kFiles);
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    };
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        kept.push_back({ sqlite3_column_int64(statement, 0), lean ? 0 : sqlite3_column_int64(statement, 1), text(2),
                         lean ? QString() : text(3) });
        ++rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// A 12-megapixel photo-like JPEG: smooth light with fine grain, as a camera gives.
QByteArray photo(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    quint32 noise = 2463534242u + quint32(seed) * 7919u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 7) - 4;
            line[x] = qRgb(std::clamp((x * 255 / 4000 + seed * 40) % 256 + grain, 0, 255),
                           std::clamp(y * 255 / 3000 + grain, 0, 255), std::clamp(128 + grain + seed * 9 % 64, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

bool everyDayPicturePainted(CalendarGroupStackView* stack, int* shown)
{
    const QRect screen = stack->viewport()->rect();
    int count = 0;
    for (int index = stack->firstVisibleIndex(); index >= 0 && index <= stack->lastVisibleIndex(); ++index) {
        CalendarMonthView* view = stack->monthViewAtIndex(index);
        if (!view)
            return false;
        const QPoint offset(CalendarGroupStackView::kSideMargin,
                            stack->originTopAtIndex(index) + stack->offsetHeight() - stack->scrollOffset());
        for (quint32 day = 1; day <= view->monthObject()->lastDay(); ++day) {
            const CalendarDayViewController* cell = view->itemAtDay(day);
            if (!cell || !cell->hasPrimaryImage()
                || !screen.intersects(view->frameOfIndex(view->monthObject()->indexAtDay(qint32(day))).translated(offset)))
                continue;
            if (cell->isDecoding() || (cell->primaryImage().isNull() && !cell->failedPrimaryImage()))
                return false;
            ++count;
        }
    }
    *shown = count;
    return count > 0;
}

// The calendar opened on a month of photos on disk, as the tree's Calendar node opens it.
void openToDayPictures(const QString& root)
{
    const QString folder = root + QStringLiteral("/month");
    const QString photos = folder + QStringLiteral("/photos");
    QDir().mkpath(photos);
    CORVEXHelper* helper = CORVEXHelper::instance();
    helper->initializeDBWithPath(folder + QStringLiteral("/imgdata"));
    std::vector<QByteArray> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back(photo(i));
    CorvexObjectList files;
    QStringList paths;
    for (int day = 1; day <= 30; ++day) {
        const QString name = QStringLiteral("IMG_%1.jpg").arg(day, 4, 10, QLatin1Char('0'));
        QFile out(photos + QLatin1Char('/') + name);
        if (!out.open(QIODevice::WriteOnly) || out.write(pictures[size_t(day) % pictures.size()]) < 0) {
            std::printf("calendar: opening to the day pictures: %s could not be written\n", qPrintable(out.fileName()));
            return;
        }
        auto file = std::make_shared<CorvexFileObject>();
        file->setFileName(name);
        file->setFolderPath(photos);
        file->setFileType(1);
        file->setFileState(1);
        file->setFileSize(out.size());
        CorvexFileObjectExtension::setTakenDateTimeEx(*file, QDateTime(QDate(2020, 6, day), QTime(12, 0), Qt::LocalTime),
                                                      nullptr);
        files.push_back(file);
        paths << out.fileName();
    }
    if (CorvexUtilWrapper::addObjects(files, 1, nullptr) != 0) {
        std::printf("calendar: opening to the day pictures: the files could not be added\n");
        return;
    }
    std::vector<double> opening, hub, decode, frame;
    int shown = 0;
    for (int run = 0; run < kRuns + 2; ++run) {
        QElapsedTimer timer;
        timer.start();
        // What the host does when the tree's Calendar node is chosen.
        auto calendar = std::make_unique<CalendarThumbnailGroupView>();
        calendar->initialize();
        const double made = timer.nsecsElapsed() / 1e6;
        calendar->setThumbnailGroupType(QString::fromLatin1(CalendarViewController::kCalendarGroup));
        QWidget window;
        window.resize(1000, 780);
        QWidget* view = nullptr;
        QWidget* control = nullptr;
        QMenu* menu = nullptr;
        calendar->createView(&window, &view, &control, &menu);
        auto* months = calendar->controller()
            ? dynamic_cast<CalendarGroupViewController*>(calendar->controller()->activeViewController())
            : nullptr;
        if (!view || !months) {
            std::printf("calendar: opening to the day pictures: the month view was not made\n");
            return;
        }
        view->setParent(&window);
        view->resize(1000, 700);
        window.show();
        calendar->notifyViewAdded();
        bool done = false;
        double longest = 0;
        while (!done && timer.elapsed() < 20000) {
            const qint64 before = timer.nsecsElapsed();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, (timer.nsecsElapsed() - before) / 1e6);
            done = everyDayPicturePainted(months->stackView(), &shown);
        }
        // The last pictures' repaint.
        QApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        window.hide();
        calendar->destroyView();
        view->setParent(nullptr);
        calendar->unInitialize();
        calendar.reset();
        // The first run reads the files from the disk; it is not counted.
        if (run == 0 || !done)
            continue;
        opening.push_back(ms);
        hub.push_back(made);
        frame.push_back(longest);
        timer.restart();
        for (int i = 0; i < shown; ++i) {
            QImageReader reader(paths.at(paths.size() - 1 - i));
            reader.setScaledSize(QSize(384, 288));
            reader.read();
        }
        decode.push_back(timer.nsecsElapsed() / 1e6);
    }
    helper->terminateDB();
    if (opening.empty()) {
        std::printf("calendar: opening to the day pictures: the pictures were never all painted\n");
        bench::target("calendar opened to its day pictures: every picture painted", false);
        return;
    }
    const double openMs = median(opening);
    std::printf("calendar: opened to its day pictures (%d on screen, median of %zu) %.1f ms (target <= 200 ms) %s; "
                "Qt decoding them at the cells' size one after another %.1f ms, ratio %.2f; the hub's creation %.1f ms, "
                "the longest event turn %.1f ms\n",
                shown, opening.size(), openMs, bench::target("calendar opened to its day pictures <= 200 ms", openMs <= 200), median(decode), openMs / median(decode),
                median(hub), median(frame));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool openingOnly = arguments.removeAll(QStringLiteral("--opening")) > 0;
    QTemporaryDir temporary;
    const QString folder = !arguments.isEmpty() ? arguments.first() : temporary.path();
    QDir().mkpath(folder + QStringLiteral("/home"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    CalendarDays::setFixedToday(QDate(2020, 6, 15));
    if (openingOnly) {
        CORVEXHelper::instance()->initializeMNLWithPath(folder + QStringLiteral("/MNL"));
        openToDayPictures(folder);
        CORVEXHelper::instance()->terminateMNL();
        CORVEXHelper::terminate();
        return bench::targetsExitCode();
    }

    CORVEXHelper* helper = CORVEXHelper::instance();
    helper->initializeMNLWithPath(folder + QStringLiteral("/MNL"));
    helper->initializeDBWithPath(folder + QStringLiteral("/imgdata"));
    if (!helper->isCatalogOpen()) {
        std::fprintf(stderr, "calendar bench: the catalog did not open\n");
        return 1;
    }

    // 100,000 photos over ten years, a few each day, in 200 folders.
    CorvexObjectList files;
    files.reserve(kFiles);
    const QDateTime first(QDate(2010, 1, 1), QTime(8, 0), Qt::LocalTime);
    for (int i = 0; i < kFiles; ++i) {
        auto file = std::make_shared<CorvexFileObject>();
        file->setFileName(QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0')));
        file->setFolderPath(QStringLiteral("%1/photos/%2").arg(folder).arg(i % 200));
        file->setFileType(1);
        file->setFileState(1);
        file->setFileSize(2048);
        CorvexFileObjectExtension::setTakenDateTimeEx(*file, first.addSecs(qint64(i) * 3150), nullptr);
        files.push_back(file);
    }
    if (CorvexUtilWrapper::addObjects(files, 1, nullptr) != 0) {
        std::fprintf(stderr, "calendar bench: the files could not be added\n");
        return 1;
    }
    for (int i = 0; i < kEvents; ++i) {
        const QDate start = QDate(2010, 1, 1).addDays(i * 3);
        quint32 id = 0;
        CalendarDBManager::registerEvent(1, 0, QStringLiteral("Event %1").arg(i), QColor(200, 100, 0), QString(),
                                         QString(), { CalendarDays::range(start, start.addDays(i % 5)) }, {}, &id);
    }
    // The catalog holds its file exclusively while open: the raw query runs with it closed.
    helper->terminateDB();
    const QString database = databaseFile(folder + QStringLiteral("/imgdata"));
    std::vector<double> raw;
    std::vector<double> rawLean;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        rows = rawQuery(database, false);
        raw.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        rawQuery(database, true);
        rawLean.push_back(timer.nsecsElapsed() / 1e6);
    }
    helper->initializeDBWithPath(folder + QStringLiteral("/imgdata"));
    files.clear();
    OptionalCorvexObjectList loaded;
    CorvexUtilWrapper::getObjects(&loaded, 1);
    files = loaded.value_or(CorvexObjectList());

    // Where the start-up goes: the catalog's sorted calendar files and its event tables alone.
    std::vector<double> fileRead;
    std::vector<double> eventRead;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto sorted = CalendarDBManager::getSortedCalendarFileRows();
        fileRead.push_back(timer.nsecsElapsed() / 1e6);
        CalendarMonthEventTable months;
        CalendarDayEventTable days;
        CalendarIdEventTable ids;
        timer.restart();
        CalendarDBManager::ymCacheEventObjects(&months, &days, &ids);
        eventRead.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::vector<double> create;
    std::vector<double> update;
    qsizetype cached = 0;
    std::unique_ptr<CalendarViewController> controller;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        controller = std::make_unique<CalendarViewController>(nullptr);
        create.push_back(timer.nsecsElapsed() / 1e6);
        cached = controller->cachedFileCount();

        auto changes = std::make_shared<UpdateCorvexObjects>();
        CorvexObjectList updated;
        for (int i = 0; i < kUpdated; ++i) {
            const auto& file = files[size_t(i) * (files.size() / kUpdated)];
            auto copy = std::dynamic_pointer_cast<CorvexFileObject>(file);
            CorvexFileObjectExtension::setTakenDateTimeEx(*copy, first.addDays(run * 7 + i), changes.get());
            updated.push_back(file);
        }
        changes->setUpdateFiles(updated);
        timer.restart();
        controller->updateCacheObjectsAndNotify(QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects), changes);
        update.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The month stack in a window of the application's usual size.
    CalendarGroupViewController months;
    months.initWithController(controller.get());
    QWidget* view = months.view();
    view->resize(1000, 700);
    view->show();
    CalendarGroupStackView* stack = months.stackView();
    stack->primaryImageQueue()->setSuspended(true);
    QApplication::processEvents();
    std::vector<double> frames;
    for (int pass = 0; pass < kScrollPasses; ++pass) {
        for (int step = 0; step < kScrollMonths; ++step) {
            const QDate month = QDate(2018, 1, 1).addMonths(pass % 2 == 0 ? step : kScrollMonths - 1 - step);
            QElapsedTimer timer;
            timer.start();
            stack->displayTo(month.year(), month.month());
            stack->viewport()->repaint();
            frames.push_back(timer.nsecsElapsed() / 1e6);
        }
        stack->primaryImageQueue()->cancelAllOperations();
    }
    PlainMonth plain;
    plain.resize(stack->viewport()->size());
    plain.show();
    QApplication::processEvents();
    std::vector<double> plainFrames;
    for (int step = 0; step < kScrollMonths * kScrollPasses; ++step) {
        QElapsedTimer timer;
        timer.start();
        plain.repaint();
        plainFrames.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double frameMedian = median(frames);
    const double frameWorst = *std::max_element(frames.begin(), frames.end());

    const double rawMs = median(raw);
    const double createMs = median(create);
    const double updateMs = median(update);
    std::printf("calendar: %d files, %d events; raw query %d rows, hub cached %lld files\n", kFiles, kEvents, rows,
                static_cast<long long>(cached));
    std::printf("calendar: raw SQLite query %.1f ms, hub creation %.1f ms, ratio %.2f (target <= 2.00) %s\n", rawMs,
                createMs, createMs / rawMs, bench::target("calendar hub creation <= 2 x the raw query", createMs <= 2 * rawMs));
    std::printf("calendar: the query keeping only id and name %.1f ms, ratio %.2f\n", median(rawLean),
                createMs / median(rawLean));
    std::printf("calendar: of which the catalog's sorted calendar files %.1f ms, its event tables %.1f ms\n",
                median(fileRead), median(eventRead));
    std::printf("calendar: change set of %d updated files %.2f ms (target <= 16 ms) %s\n", kUpdated, updateMs,
                bench::target("calendar change set <= 16 ms", updateMs <= 16));
    std::printf("calendar: month stack, %d one-month steps over two years: median frame %.2f ms (target <= 8 ms) %s, "
                "worst %.2f ms (target <= 16 ms) %s; plain boxes median %.2f ms, worst %.2f ms\n",
                int(frames.size()), frameMedian, bench::target("calendar month stack median frame <= 8 ms", frameMedian <= 8), frameWorst,
                bench::target("calendar month stack worst frame <= 16 ms", frameWorst <= 16), median(plainFrames),
                *std::max_element(plainFrames.begin(), plainFrames.end()));
    view->hide();
    stack->primaryImageQueue()->cancelAllOperations();
    stack->primaryImageQueue()->waitUntilAllOperationsAreFinished();
    helper->terminateDB();
    openToDayPictures(folder);
    helper->terminateMNL();
    CORVEXHelper::terminate();
    return bench::targetsExitCode();
}
