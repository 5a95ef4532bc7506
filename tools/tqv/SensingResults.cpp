// Prints, for each picture named on the command line (or each picture in a named folder),
// what the catalog's sensing step makes of it: the picture as opened for analysis (size,
// format, orientation and a checksum of its pixels), the layout-sensing blob's checksum and
// the faces with their seven points. Two builds give the same lines when their sensing
// results are the same.
//
//   tqv-sensing-results [--no-faces] [--times] FILE_OR_FOLDER...
// --times also prints to standard error how long each picture took to open and to sense.
#include "common/image/FaceImageUtility.h"
#include "wrappers/tqv/TQVHelper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <QElapsedTimer>

#include <cstdio>

namespace {

QByteArray pixelSum(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const qsizetype rowBytes = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes));
    return hash.result().toHex().left(16);
}

QString point(const QPointF& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

bool g_times = false;

void report(const QString& path, bool faces)
{
    int orientation = 0;
    QElapsedTimer timer;
    timer.start();
    const QImage image =
        FaceImageUtility::openImageWithPath(path, QSizeF(32, 32), QSizeF(50000, 50000), false, &orientation);
    const double opened = timer.nsecsElapsed() / 1e6;
    std::printf("%s", qPrintable(QFileInfo(path).fileName()));
    if (image.isNull()) {
        std::printf(": not opened\n");
        return;
    }
    std::printf(": %dx%d format %d orientation %d pixels %s", image.width(), image.height(), int(image.format()),
                orientation, pixelSum(image).constData());
    timer.restart();
    void* exif = TQVHelper::openExifInfoWithPath(path);
    QByteArray blob;
    uint32_t size = 0;
    std::optional<TQVHelper::FacePositionList> found;
    const uint32_t result = TQVHelper::executeSensingWithImage(&image, exif, faces, &blob, &size, &found);
    TQVHelper::closeExifInfo(exif);
    if (g_times)
        std::fprintf(stderr, "%s: open %.1f ms, sense %.1f ms\n", qPrintable(QFileInfo(path).fileName()), opened,
                     timer.nsecsElapsed() / 1e6);
    std::printf(" result %u blob %u %s faces %lld\n", result, size,
                QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toHex().left(16).constData(),
                found ? (long long)found->size() : -1LL);
    if (found)
        for (const auto& f : *found)
            std::printf("  face %s %s %s %s eyes %s %s mouth %s\n", qPrintable(point(f->leftTop())),
                        qPrintable(point(f->rightTop())), qPrintable(point(f->leftBottom())),
                        qPrintable(point(f->rightBottom())), qPrintable(point(f->leftEye())),
                        qPrintable(point(f->rightEye())), qPrintable(point(f->mouth())));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bool faces = true;
    QStringList files;
    for (const QString& a : app.arguments().mid(1)) {
        if (a == QLatin1String("--no-faces")) {
            faces = false;
        } else if (a == QLatin1String("--times")) {
            g_times = true;
        } else if (QFileInfo(a).isDir()) {
            for (const QString& n : QDir(a).entryList(QDir::Files, QDir::Name))
                files.append(QDir(a).filePath(n));
        } else {
            files.append(a);
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: tqv-sensing-results [--no-faces] [--times] FILE_OR_FOLDER...\n");
        return 2;
    }
    for (const QString& f : files)
        report(f, faces);
    return 0;
}
