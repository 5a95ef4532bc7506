// Reading the face networks' weights as the face dictionary does at start: each manifest,
// each weight file read whole and checked against the SHA-256 digest installed beside it,
// and the tensors made (quantised ones dequantised); side by side with the sha256sum program
// over the same files, which only reads and hashes them. Best of several runs. Target: no
// slower than sha256sum. Exits 1 on a miss.
//
//   facenet_weights_bench [--runs N]
#include "platform/facenet/WeightManifest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

double bestMs(int runs, const std::function<bool()>& work)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!work())
            return -1;
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const char* manifests[] = { "face_recognition_model-weights_manifest.json", "ssd_mobilenetv1_model-weights_manifest.json" };
    QStringList files;
    for (const char* manifest : manifests) {
        const QString path = QString::fromStdString(facenet::WeightManifest::shippedPath(manifest));
        files << path << QFileInfo(path).path() + QLatin1Char('/') + QString::fromLatin1(manifest).section(QLatin1Char('-'), 0, 0)
                                + QStringLiteral(".bin");
    }
    std::string error;
    const double ours = bestMs(runs, [&] {
        for (const char* manifest : manifests) {
            facenet::WeightManifest weights;
            if (!weights.read(facenet::WeightManifest::shippedPath(manifest), &error))
                return false;
        }
        return true;
    });
    if (ours < 0) {
        std::fprintf(stderr, "the weights could not be read: %s\n", error.c_str());
        return 2;
    }
    const double reference = bestMs(runs, [&] {
        QProcess sum;
        sum.setStandardOutputFile(QProcess::nullDevice());
        sum.start(QStringLiteral("sha256sum"), files);
        return sum.waitForFinished(-1) && sum.exitStatus() == QProcess::NormalExit && sum.exitCode() == 0;
    });
    if (reference < 0) {
        std::fprintf(stderr, "sha256sum could not read %s\n", qPrintable(files.join(QLatin1Char(' '))));
        return 2;
    }
    qint64 bytes = 0;
    for (const QString& f : files)
        bytes += QFileInfo(f).size();
    const bool met = ours <= reference;
    std::printf("face network weights, %lld bytes in %lld files, best of %d\n", (long long)bytes, (long long)files.size(), runs);
    std::printf("  read, checked and made into tensors: %7.1f ms\n", ours);
    std::printf("  sha256sum over the same files:       %7.1f ms\n", reference);
    std::printf("  ratio %.2f  %s (<= 1)\n", ours / reference, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
