// Faces matched per second through MNLHelper::mnlInfo on a store of ten full records
// (2,000 persons), beside the same similarity computed by calling the library directly on
// the same dictionaries; and the time of one feature registration, whose record goes to
// disk through the store's journal and then in place, in a store of ten records and in one
// of forty (the cost must not grow with the store), beside a plain in-place rewrite of one
// record with fsync (the least a durable change can cost).
#include "wrappers/mnl/MNLHelper.h"
#include "wrappers/mnl/MNLWImage.h"

#include "facematch/api/MNL.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kRecords = 10;

QByteArray le32(int32_t v)
{
    const uint32_t u = uint32_t(v);
    const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
    return QByteArray(b, 4);
}

std::vector<QByteArray> makeBlobs(const QByteArray& feature)
{
    std::vector<QByteArray> blobs;
    MNLinitialize();
    int32_t size = 0, actual = 0;
    MNLgetDictionaryDataSize(&size);
    for (int r = 0; r < kRecords; ++r) {
        for (int p = 1; p <= 200; ++p) {
            QByteArray f = feature;
            f[p % f.size()] = char(f[p % f.size()] ^ (r * 31 + p)); // persons differ a little
            int32_t id = 0;
            uint8_t isNew = 0;
            MNLregisterFeature(int32_t(f.size()), reinterpret_cast<const uint8_t*>(f.constData()), r * 200 + p, &id, &isNew);
        }
        std::vector<uint8_t> blob(static_cast<size_t>(size));
        MNLgetDictionaryData(size, blob.data(), &actual);
        blobs.emplace_back(reinterpret_cast<const char*>(blob.data()), actual);
        for (int p = 1; p <= 200; ++p)
            MNLremoveFeaturesOfPersonalID(r * 200 + p);
    }
    MNLuninitialize();
    return blobs;
}

} // namespace

int main()
{
    const std::string data = "/usr/share/doc/opencv-doc/examples/data/messi5.jpg";
    cv::Mat bgr = cv::imread(data);
    cv::CascadeClassifier cascade("/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml");
    if (bgr.empty() || cascade.empty()) {
        std::printf("opencv-doc or opencv-data missing\n");
        return 1;
    }
    cv::Mat grey, rgba;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    std::vector<cv::Rect> found;
    cascade.detectMultiScale(grey, found, 1.05, 4, 0, cv::Size(60, 60));
    if (found.empty())
        return 1;
    const cv::Rect r = found.front();
    const double side = 0.8 * r.width, cx = r.x + 0.5 * r.width, cy = r.y + 0.57 * r.width;
    FacePosition pos;
    pos.setLeftTop({float(cx - side / 2), float(cy - side / 2)});
    pos.setRightTop({float(cx + side / 2), float(cy - side / 2)});
    pos.setLeftBottom({float(cx - side / 2), float(cy + side / 2)});
    pos.setRightBottom({float(cx + side / 2), float(cy + side / 2)});
    const QImage picture = QImage(rgba.data, rgba.cols, rgba.rows, int(rgba.step), QImage::Format_RGBA8888).copy();

    QTemporaryDir dir;
    MNLHelper::setFolderPath(dir.path());
    std::shared_ptr<MNLHelper> helper = MNLHelper::instance();
    QByteArray feature;
    if (!helper || MNLHelper::featureWithImage(&picture, &pos, &feature) != 0)
        return 1;
    helper->terminate();
    helper.reset();

    // Ten full records written directly.
    const std::vector<QByteArray> blobs = makeBlobs(feature);
    QByteArray store = le32(kRecords * 200);
    for (const QByteArray& b : blobs)
        store += le32(int32_t(b.size())) + le32(int32_t(b.size())) + b;
    {
        QFile f(dir.filePath(QStringLiteral("MNL.dat")));
        f.open(QIODevice::WriteOnly);
        f.write(store);
    }
    helper = MNLHelper::instance();
    if (!helper)
        return 1;

    // Faces matched per second.
    const int rounds = 5;
    QList<MNLWSimilarity> list;
    int32_t count = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        MNLHelper::mnlInfo(&picture, &pos, &list, &feature, &count);
    const double wrapperMs = ms(Clock::now() - t0) / rounds;

    // The library alone: cut once, then per record load the blob and compute the similarity.
    MNLfaceImage* face = nullptr;
    {
        MNLfacePosition* p = MNLHelper::newPosition(&pos);
        MNLHelper::faceImageWithImageRep(&picture, p, 1.0f, &face);
        MNLHelper::deletePosition(p);
    }
    std::vector<tagMNLsimilarity> sims(200);
    t0 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        for (const QByteArray& b : blobs) {
            int32_t n = 0;
            MNLsetDictionaryData(int32_t(b.size()), reinterpret_cast<const uint8_t*>(b.constData()));
            MNLcalcSimilarity(face, 200, sims.data(), &n);
        }
    const double libraryMs = ms(Clock::now() - t0) / rounds;
    MNLWImage::deleteNormalizeFaceImage(face);
    std::printf("match one face against %d records (%d persons): wrapper %.1f ms (%.1f faces/s), library alone %.1f ms, ratio %.2f\n",
                kRecords, int(count), wrapperMs, 1000 / wrapperMs, libraryMs, wrapperMs / libraryMs);

    // One registration into the last record: journal, then in place.
    const int regs = 10;
    auto registrationMs = [&](int records) {
        const auto start = Clock::now();
        for (int i = 0; i < regs; ++i) {
            int32_t fid = 0;
            bool isNew = false;
            MNLHelper::registerFeature(feature, MNLHelper::convertExternalPersonId(records - 1, 20000 + i), &fid, &isNew);
            MNLHelper::removeFeaturesOfPersonalId(MNLHelper::convertExternalPersonId(records - 1, 20000 + i));
        }
        return ms(Clock::now() - start) / (2 * regs);
    };
    const double regMs = registrationMs(kRecords);
    // The same in a store four times as large.
    helper->terminate();
    helper.reset();
    QTemporaryDir large;
    {
        QByteArray bigger = le32(4 * kRecords * 200);
        for (int copy = 0; copy < 4; ++copy)
            for (const QByteArray& b : blobs)
                bigger += le32(int32_t(b.size())) + le32(int32_t(b.size())) + b;
        QFile f(large.filePath(QStringLiteral("MNL.dat")));
        f.open(QIODevice::WriteOnly);
        f.write(bigger);
    }
    MNLHelper::setFolderPath(large.path());
    helper = MNLHelper::instance();
    if (!helper)
        return 1;
    const double largeRegMs = registrationMs(4 * kRecords);

    // Reference: the same record rewritten in place with fsync.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("inplace.dat")));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
    if (::write(fd, store.constData(), size_t(store.size())) != store.size())
        return 1;
    ::fsync(fd);
    const QByteArray& last = blobs.back();
    const off_t at = off_t(store.size() - last.size() - 8);
    t0 = Clock::now();
    for (int i = 0; i < 2 * regs; ++i) {
        if (::pwrite(fd, store.constData() + at, size_t(last.size() + 8), at) < 0)
            return 1;
        ::fsync(fd);
    }
    const double inPlaceMs = ms(Clock::now() - t0) / (2 * regs);
    ::close(fd);
    std::printf("change of one record: journaled %.1f ms in a %d MiB store, %.1f ms in a %d MiB store; plain in-place "
                "rewrite with fsync %.1f ms; ratio %.2f (%d MiB) and %.2f (%d MiB)\n",
                regMs, kRecords, largeRegMs, 4 * kRecords, inPlaceMs, regMs / inPlaceMs, kRecords, largeRegMs / inPlaceMs,
                4 * kRecords);
    helper->terminate();
    return 0;
}
