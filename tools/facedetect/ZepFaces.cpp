// Prints what the face detection library makes of photos: per face its square, eyes,
// mouth, the 15 feature points, and the smile, blink and expression scores.
//
//   zep-faces [--draw <out.png>] [--summary] <photo>...
//
// --draw writes the (last) photo with the squares and points drawn on it; --summary
// prints one line per photo (its face count) instead of the faces.
#include "facedetect/api/KTR_CFaceRecord.h"
#include "facedetect/api/ZEP_QLMA.h"
#include "facedetect/face/CFaOR.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace Rastelle;

// Prepares the library once, then takes each photo through reading, detection, printing and
// drawing. A photo that fails is reported and skipped; the others still run, and the exit code
// becomes 1. A wrong call returns 2.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string drawTo;
    bool summary = false;
    std::vector<std::string> photos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--draw" && i + 1 < argc)
            drawTo = argv[++i];
        else if (a == "--summary")
            summary = true;
        else
            photos.push_back(a);
    }
    if (photos.empty()) {
        std::fprintf(stderr, "usage: %s [--draw <out.png>] [--summary] <photo>...\n", argv[0]);
        return 2;
    }
    // Shared by all the detection and scoring calls below and released once after the last photo.
    ZEP_QLMA_WORK work;
    if (const int32_t c = ZEP_QLMA_Initialize(&work); c != ZEP_QLMA_OK) {
        std::fprintf(stderr, "ZEP_QLMA_Initialize: %d (are opencv-data's cascades installed?)\n", c);
        return 1;
    }
    // Counts photos that could not be read or searched. A face whose scores fail does not count.
    int failures = 0;
    long total = 0;
    for (const std::string& path : photos) {
        QImage picture(QString::fromStdString(path));
        if (picture.isNull()) {
            std::fprintf(stderr, "%s: cannot read\n", path.c_str());
            ++failures;
            continue;
        }
        // Three bytes per pixel in blue, green, red order. The image structure below points into
        // this buffer, so the picture has to stay unchanged while its faces are examined. Rows are
        // padded to 4 bytes, which is why bytesPerLine is passed along: a width of 101 needs 303
        // bytes but takes 304.
        picture = picture.convertToFormat(QImage::Format_BGR888);
        const ZEP_QLMA_IMAGE image{picture.width(), picture.height(), 3, static_cast<int32_t>(picture.bytesPerLine()),
                                   picture.constBits()};
        std::vector<ZEP_QLMA_FACE> faces(64);
        int32_t count = 0;
        if (const int32_t c = ZEP_QLMA_DetectFaces(&work, &image, faces.data(), int32_t(faces.size()), &count); c != ZEP_QLMA_OK) {
            std::fprintf(stderr, "%s: ZEP_QLMA_DetectFaces %d\n", path.c_str(), c);
            ++failures;
            continue;
        }
        total += count;
        if (summary) {
            std::printf("%d\t%s\n", count, path.c_str());
            continue;
        }
        // Drops the unused records. The limit keeps a count above 64 from growing the list with
        // blank faces.
        faces.resize(std::min<size_t>(count, faces.size()));
        std::printf("%s: %dx%d, %d face(s)\n", path.c_str(), picture.width(), picture.height(), count);
        const KTR_CBitmap photograph(3, picture.width(), picture.height(), static_cast<int32_t>(picture.bytesPerLine()),
                                     const_cast<unsigned char*>(picture.constBits()));
        // The marks go onto a separate copy, so they do not end up in the pixels that the scoring
        // calls still read for later faces.
        QImage drawn = picture.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        for (size_t i = 0; i < faces.size(); ++i) {
            const ZEP_QLMA_FACE& f = faces[i];
            std::printf("  face %zu: centre (%d, %d), eyes (%d, %d) (%d, %d), mouth (%d, %d), angle %d, score %d\n", i,
                        f.centerX, f.centerY, f.firstEyeX, f.firstEyeY, f.secondEyeX, f.secondEyeY, f.mouthX, f.mouthY,
                        f.angle, f.score);
            std::printf("    square (%d, %d) (%d, %d) (%d, %d) (%d, %d)\n", f.cornerX[0], f.cornerY[0], f.cornerX[1],
                        f.cornerY[1], f.cornerX[2], f.cornerY[2], f.cornerX[3], f.cornerY[3]);
            CFOR points;
            try {
                CFaOR().fill(photograph, KTR_resultOfRecord(f), points);
            } catch (...) {
                std::printf("    feature points: failed\n");
            }
            std::printf("    points");
            for (int k = 0; k < CFOR::kPointCount; ++k)
                std::printf(" %d:(%.0f, %.0f)", k, points.featurePointX(k), points.featurePointY(k));
            std::printf("\n");
            int32_t smile = 0, blink[6] = {}, expression[ZEP_QLMA_EXPRESSION_COUNT] = {};
            // All three scores are requested before any result is checked, so a failure message
            // can show all the codes. Such a face gets no marks in the drawing.
            const int32_t cs = ZEP_QLMA_EvaluateSmile(&work, &image, &f, &smile);
            const int32_t cb = ZEP_QLMA_EvaluateBlink(&work, &image, &f, blink);
            const int32_t ce = ZEP_QLMA_EvaluateExpression(&work, &image, &f, expression);
            if (cs != ZEP_QLMA_OK || cb != ZEP_QLMA_OK || ce != ZEP_QLMA_OK) {
                std::printf("    scores failed: smile %d, blink %d, expression %d\n", cs, cb, ce);
                continue;
            }
            std::printf("    smile %d; blink %d %d, eyes (%d, %d) (%d, %d); expression neutral %d smiling %d eyes closed %d\n",
                        smile, blink[0], blink[1], blink[2], blink[3], blink[4], blink[5], expression[0], expression[1],
                        expression[2]);
            // Lines and marks in proportion to the face.
            const double unit = std::max(0.5, std::hypot(f.secondEyeX - f.firstEyeX, f.secondEyeY - f.firstEyeY) / 40);
            painter.setPen(QPen(Qt::green, unit));
            // Joined corner by corner instead of drawn as a rectangle, so the square of a tilted
            // face is tilted too.
            QPolygonF square;
            for (int k = 0; k < 4; ++k)
                square << QPointF(f.cornerX[k], f.cornerY[k]);
            painter.drawPolygon(square);
            for (int k = 0; k < CFOR::kPointCount; ++k) {
                // Points 0 to 7 are red, 8 to 10 yellow and the rest cyan.
                painter.setPen(QPen(k < 8 ? Qt::red : (k < 11 ? Qt::yellow : Qt::cyan), unit));
                painter.drawEllipse(QPointF(points.featurePointX(k), points.featurePointY(k)), 1.5 * unit, 1.5 * unit);
            }
        }
        // The painter has to let go of the image before it is saved. Each photo overwrites the
        // same file, and with --summary the loop moves on before reaching this point, so nothing
        // is written.
        painter.end();
        if (!drawTo.empty())
            drawn.save(QString::fromStdString(drawTo));
    }
    if (summary)
        std::printf("%ld faces in %zu photo(s)\n", total, photos.size());
    ZEP_QLMA_Release(&work);
    return failures ? 1 : 0;
}
