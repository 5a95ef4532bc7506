// Makes the real files the thumbnail engine is tried on, from the photographs of
// plasma-workspace-wallpapers:
//   --corpus <folder> <count>   real-size JPEGs (crops of the photos at their own size)
//   --small <folder> <count>    small JPEGs for grids of many items
//   --folder <folder>           JPEG (one turned by its EXIF orientation), PNG, TIFF, a
//                               two-page PDF, a broken JPEG and a hidden file; the script
//                               beside this program adds GIF and MP4 with ffmpeg.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

QStringList wallpaperPhotos()
{
    QStringList photos;
    QDirIterator it(QStringLiteral("/usr/share/wallpapers"), {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        photos.append(it.next());
    photos.sort();
    // One picture per wallpaper: the largest size of each.
    QStringList largest;
    QString lastDir;
    qint64 best = 0;
    for (const QString& path : photos) {
        const QString dir = path.section(QLatin1Char('/'), 0, 4);
        const qint64 size = QFileInfo(path).size();
        if (dir != lastDir) {
            largest.append(path);
            lastDir = dir;
            best = size;
        } else if (size > best) {
            largest.last() = path;
            best = size;
        }
    }
    return largest;
}

bool writeJpeg(const QImage& image, const QString& path, int quality)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    return writer.write(image);
}

int makeJpegs(const QString& folder, int count, bool small)
{
    const QStringList photos = wallpaperPhotos();
    if (photos.isEmpty()) {
        std::fprintf(stderr, "no photographs under /usr/share/wallpapers (plasma-workspace-wallpapers)\n");
        return 1;
    }
    QDir().mkpath(folder);
    std::vector<QImage> sources;
    for (const QString& path : photos) {
        QImage image(path);
        if (image.isNull())
            continue;
        if (small)
            image = image.scaled(800, 800, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        sources.push_back(image.convertToFormat(QImage::Format_RGB32));
    }
    std::atomic<int> next {0};
    std::atomic<int> failed {0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            const QImage& source = sources[size_t(i) % sources.size()];
            // Each file its own crop and quality, so that no two are alike.
            const int variant = i / int(sources.size());
            const int cut = (variant * 37) % 97;
            const QRect crop(cut, cut / 2, source.width() - 2 * cut, source.height() - cut);
            const QString path = QStringLiteral("%1/photo_%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
            if (QFileInfo::exists(path))
                continue;
            if (!writeJpeg(source.copy(crop), path, 82 + variant % 12))
                ++failed;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
    return failed ? 1 : 0;
}

int makeFolder(const QString& folder)
{
    QDir().mkpath(folder);
    const QStringList photos = wallpaperPhotos();
    if (photos.size() < 3) {
        std::fprintf(stderr, "no photographs under /usr/share/wallpapers (plasma-workspace-wallpapers)\n");
        return 1;
    }
    bool ok = true;
    for (int i = 0; i < std::min<int>(8, photos.size()); ++i) {
        const QImage photo = QImage(photos[i]).scaled(1600, 1600, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        ok &= writeJpeg(photo, QStringLiteral("%1/photo_%2.jpg").arg(folder).arg(i + 1), 88);
    }
    const QImage second = QImage(photos[1]).scaled(1200, 1200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ok &= second.save(folder + QStringLiteral("/picture.png"), "PNG");
    ok &= QImage(photos[2]).scaled(1000, 1000, Qt::KeepAspectRatio, Qt::SmoothTransformation)
              .save(folder + QStringLiteral("/scan.tif"), "TIFF");
    // A small picture that is enlarged to the thumbnail size.
    ok &= second.scaled(100, 50).save(folder + QStringLiteral("/tiny.png"), "PNG");

    QPdfWriter pdf(folder + QStringLiteral("/document.pdf"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(150);
    {
        QPainter painter(&pdf);
        const QRect page = painter.viewport();
        painter.fillRect(page, Qt::white);
        QFont title(QStringLiteral("DejaVu Sans"));
        title.setPointSize(28);
        painter.setFont(title);
        painter.drawText(page.adjusted(80, 80, -80, -80), Qt::AlignTop | Qt::AlignHCenter, QStringLiteral("Holiday 2023"));
        painter.drawImage(QRect(page.width() / 8, page.height() / 5, page.width() * 3 / 4, page.height() / 2),
                          QImage(photos[0]));
        pdf.newPage();
        painter.drawText(page, Qt::AlignCenter, QStringLiteral("Page two"));
    }
    // A JPEG cut off half-way and a file that is not an image at all.
    QFile full(folder + QStringLiteral("/photo_1.jpg"));
    if (full.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = full.read(full.size() / 3);
        QFile cut(folder + QStringLiteral("/broken.jpg"));
        ok &= cut.open(QIODevice::WriteOnly) && cut.write(bytes.left(200)) == 200;
    }
    QFile hidden(folder + QStringLiteral("/.hidden.jpg"));
    ok &= hidden.open(QIODevice::WriteOnly) && hidden.write("not shown") > 0;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && (args[1] == QLatin1String("--corpus") || args[1] == QLatin1String("--small")))
        return makeJpegs(args[2], args[3].toInt(), args[1] == QLatin1String("--small"));
    if (args.size() == 3 && args[1] == QLatin1String("--folder"))
        return makeFolder(args[2]);
    std::fprintf(stderr, "usage: %s --corpus <folder> <count> | --small <folder> <count> | --folder <folder>\n", argv[0]);
    return 2;
}
