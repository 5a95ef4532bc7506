// Showing a folder of 10,000 JPEGs (all of them in the catalog) in the folder view, from the
// selection to every item listed, looked up in the catalog, admitted and sorted (thumbnails
// aside), side by side with, on the same folder:
//   - readdir + stat of every entry (what any listing costs);
//   - one plain SQLite query of the same rows from a table of the same shape.
// Then the first thumbnail and the first screenful of thumbnails: from the selection to the
// first visible cell painted, and to every visible cell painted. Best of several warm runs;
// targets: listing <= 300 ms and <= 3 x (readdir+stat + SQLite), first thumbnail <= 300 ms,
// first screenful <= 1 s.
//
//   folderview_bench [--files N] [--runs N]
#include "app/controller/DiraVudeController.h"
#include "app/folderview/FolderViewController.h"
#include "app/folderview/FolderViewItemInfo.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"
#include "controls/collection/GXCollectionView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

int argument(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return std::max(1, atoi(argv[i + 1]));
    }
    return fallback;
}

double bestMs(int runs, const std::function<void()>& work)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

int readdirAndStat(const QByteArray& folder)
{
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return 0;
    int count = 0;
    while (dirent* entry = readdir(dir)) {
        struct stat info;
        const QByteArray path = folder + '/' + entry->d_name;
        if (stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ++count;
    }
    closedir(dir);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int files = argument(argc, argv, "--files", 10000);
    const int runs = argument(argc, argv, "--runs", 5);
    QTemporaryDir root;
    const QString folder = root.filePath("photos");
    QDir().mkpath(folder);
    QDir().mkpath(root.filePath("catalog"));

    // Photo-like pictures of a few kinds, each file its own bytes.
    QList<QByteArray> pictures;
    for (int k = 0; k < 8; ++k) {
        QImage image(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * (k + 1)) & 255, (y * 3 + k * 40) & 255, ((x ^ y) + k * 17) & 255));
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        pictures.append(buffer.data());
    }
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path = folder + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pictures[i % pictures.size()]) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        paths.append(path);
    }

    CORVEXHelper* catalog = CORVEXHelper::instance();
    catalog->setThumbnailFolderPath(root.filePath("catalog"));
    catalog->initializeDBWithPath(root.filePath("catalog/imgdata"));
    PreferenceSettings preferences;
    auto view = std::make_shared<ViewSettings>();
    view->setManagedFolderArray({ folder });
    view->setRegisterAnalysisInformationToDB(false);
    view->setUseFaceDetection(false);
    preferences.setViewSettings(view);
    catalog->setPreferenceSettings(&preferences);
    CorvexObjectList registered;
    if (!catalog->isCatalogOpen() || catalog->registerFileObjectsFromPathArray(paths, &registered) != 0) {
        std::fprintf(stderr, "the catalog did not take the files\n");
        return 1;
    }

    // The same rows in a plain table, looked up by folder.
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(root.filePath("raw.sqlite")).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE files (fileId INTEGER PRIMARY KEY, folderPath TEXT, fileName TEXT, rating INTEGER, "
                     "updateDateTime REAL); CREATE INDEX byFolder ON files(folderPath); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO files (folderPath, fileName, rating, updateDateTime) VALUES (?1, ?2, 0, 0)", -1, &insert,
                       nullptr);
    const QByteArray folderBytes = QFile::encodeName(folder);
    for (const QString& path : std::as_const(paths)) {
        const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
        sqlite3_bind_text(insert, 1, folderBytes.constData(), int(folderBytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT fileId, fileName, rating, updateDateTime FROM files WHERE folderPath = ?1", -1, &select, nullptr);

    DiraVudeController host;
    FolderViewController folderView(host);
    QWidget* shown = folderView.folderView();
    shown->resize(1100, 700);
    shown->show();
    QApplication::processEvents();
    const auto post = [&](const QString& path) {
        platform::NotificationCenter::defaultCenter().postNotification(FolderViewController::kFolderSelectDidChange, nullptr,
                                                                       { { "FolderPath", path } });
    };

    int listed = 0;
    const double listing = bestMs(runs, [&] {
        post(folder);
        listed = int(folderView.items().size());
    });
    int counted = 0;
    const double readdirMs = bestMs(runs, [&] { counted = readdirAndStat(folderBytes); });
    int rows = 0;
    const double sqliteMs = bestMs(runs, [&] {
        rows = 0;
        sqlite3_bind_text(select, 1, folderBytes.constData(), int(folderBytes.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(select) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(select);
    });

    // The first screenful: every cell on screen painted from its thumbnail. A new cache run
    // each time: the thumbnails are made from the files, not read back.
    const auto firstScreenful = [&] {
        post(QStringLiteral("DirEmpty"));
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        post(folder);
        double first = -1;
        for (;;) {
            QApplication::processEvents();
            GXCollectionView* grid = folderView.collectionView();
            const GXObjectList objects = grid->objects();
            int visible = 0;
            int painted = 0;
            for (size_t i = 0; i < objects.size(); ++i) {
                const auto* item = dynamic_cast<const FolderViewItemInfo*>(objects[i].get());
                if (!item || !grid->isVisibleIndex(qint32(i)))
                    continue;
                ++visible;
                if (!item->image().isNull() && !item->isImagePending())
                    ++painted;
            }
            if (painted > 0 && first < 0)
                first = clock.nsecsElapsed() / 1e6;
            if ((visible > 0 && painted == visible) || clock.elapsed() > 20000)
                return std::tuple { first, clock.nsecsElapsed() / 1e6, visible };
            QThread::msleep(1);
        }
    };
    auto [firstThumbnail, screenful, visibleCells] = firstScreenful();
    for (int i = 1; i < std::min(runs, 3); ++i) {
        const auto [f, s, v] = firstScreenful();
        firstThumbnail = std::min(firstThumbnail, f);
        screenful = std::min(screenful, s);
    }

    const double reference = readdirMs + sqliteMs;
    std::printf("folder of %d JPEGs (%d listed, readdir saw %d, SQLite %d rows)\n", files, listed, counted, rows);
    std::printf("  folder view listing:   %8.1f ms\n", listing);
    std::printf("  readdir + stat:        %8.1f ms\n", readdirMs);
    std::printf("  SQLite query:          %8.1f ms\n", sqliteMs);
    std::printf("  ratio to both:         %8.2f x   (target <= 3, and <= 300 ms)\n", listing / reference);
    std::printf("  first thumbnail shown: %8.1f ms   (target <= 300 ms)\n", firstThumbnail);
    std::printf("  first screenful (%d cells): %6.1f ms (target <= 1000 ms)\n", visibleCells, screenful);
    sqlite3_finalize(select);
    sqlite3_close(db);
    catalog->terminateDB();
    CORVEXHelper::terminate();
    const bool met = listing <= 300 && listing <= 3 * reference && firstThumbnail >= 0 && firstThumbnail <= 300
        && screenful <= 1000 && listed == files;
    std::printf("%s\n", met ? "targets met" : "targets NOT met");
    return 0;
}
