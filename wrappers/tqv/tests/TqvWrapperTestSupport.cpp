/*
 * Supplies the wrapper tests with pictures, tagged files and a reference result taken straight
 * from the engine. Pictures are read from fixed system folders, so a missing package shows up as a
 * recorded test failure; the helper then carries on and returns false or a null image, which the
 * calling test has to expect. engineFaces keeps a fixed order of calls: parameter handle, sensing
 * run, face detection on, final run, and then the reading of the faces.
 */
#include "TqvWrapperTestSupport.h"

#include "wrappers/tqv/TLB.h"

#include "platform/tqv/TlbEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTransform>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

namespace tqvwtest {

bool exiftool(const QString& file, const QStringList& arguments, const QString& config)
{
    QStringList args;
    // exiftool accepts -config only as the very first option, so it goes in ahead of everything
    // else.
    if (!config.isEmpty())
        args << QStringLiteral("-config") << config;
    // Without -overwrite_original, exiftool would leave a second file ending in "_original" beside
    // each fixture.
    args << QStringLiteral("-q") << QStringLiteral("-overwrite_original") << arguments << file;
    QProcess p;
    p.start(QStringLiteral("exiftool"), args);
    // This is also false when the program could not be started, so a missing exiftool ends here
    // and not in the exit code test.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "exiftool did not finish (package libimage-exiftool-perl)";
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "exiftool failed: " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

bool writeJpeg(const QString& path, const QImage& image)
{
    return image.save(path, "JPEG", 90);
}

QString sampleFolder()
{
    // The trailing slash is needed, because callers append the file name directly.
    return QStringLiteral("/usr/share/doc/opencv-doc/examples/data/");
}

QImage sample(const QString& name)
{
    QImage image(sampleFolder() + name);
    EXPECT_FALSE(image.isNull()) << "sample picture missing: " << name.toStdString() << " (package opencv-doc)";
    return image.convertToFormat(QImage::Format_RGBA8888);
}

// Decodes from the start, so index 4 takes five reads. A movie that ends earlier leaves the frame
// empty and gives a null image.
QImage movieFrame(const QString& movie, int index)
{
    cv::VideoCapture cap((sampleFolder() + movie).toStdString());
    EXPECT_TRUE(cap.isOpened()) << "sample movie missing: " << movie.toStdString();
    cv::Mat frame;
    for (int i = 0; i <= index; ++i)
        if (!cap.read(frame))
            break;
    if (frame.empty())
        return {};
    cv::Mat rgba;
    cv::cvtColor(frame, rgba, cv::COLOR_BGR2RGBA);
    // The QImage only borrows the matrix's pixels, which are freed on return; copy() gives the
    // result its own.
    return QImage(rgba.data, rgba.cols, rgba.rows, int(rgba.step), QImage::Format_RGBA8888).copy();
}

QImage wallpaper(const QString& theme, int maxSide)
{
    QString best;
    qint64 bestSize = 0;
    QDirIterator it(QStringLiteral("/usr/share/wallpapers/") + theme + QStringLiteral("/contents/images"),
                    {QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // Largest means bytes on disk, not pixels; on a tie the first file found stays.
        if (f.size() > bestSize)
            bestSize = f.size(), best = f.filePath();
    }
    EXPECT_FALSE(best.isEmpty()) << "wallpaper missing: " << theme.toStdString() << " (package plasma-workspace-wallpapers)";
    QImage image(best);
    if (image.isNull())
        return {};
    // Only ever shrinks: with maxSide 1000, 4000x2000 becomes 1000x500, while 800x600 stays as it
    // is.
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGBA8888);
}

QImage scaled(const QImage& image, double factor)
{
    return image.scaled(int(image.width() * factor), int(image.height() * factor), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGBA8888);
}

QImage storedFor(const QImage& upright, int o)
{
    // The stored picture is what the orientation's inverse makes of the upright one.
    switch (o) {
    case 3: return upright.transformed(QTransform().rotate(180));
    // Orientation 6 is shown by a quarter turn clockwise, so the stored picture is turned
    // counterclockwise: 100x60 upright is stored as 60x100.
    case 6: return upright.transformed(QTransform().rotate(-90));
    case 8: return upright.transformed(QTransform().rotate(90));
    default: return upright;
    }
}

std::shared_ptr<tqv::ParamState> engineState(TLBParam* record)
{
    return record ? tqv::EngineRegistry::param(record->handle) : nullptr;
}

std::vector<TLBFacePosition> engineFaces(const QImage& rgba)
{
    std::vector<TLBFacePosition> faces;
    TLBParam record;
    record.handle = TLB_ParamInit(&record);
    EXPECT_TRUE(TLB_CheckDeviceType(&record, 1, 0));
    TLB engine;
    TLBImagesRGBA8_0 source, destination;
    // The buffer is lent, so the caller's image has to outlive both runs.
    source.SetBufferWithoutCopy(const_cast<uchar*>(rgba.constBits()), rgba.width(), rgba.height(), int32_t(rgba.bytesPerLine()));
    std::vector<uint8_t> scratch(size_t(rgba.bytesPerLine()) * rgba.height());
    destination.SetBufferWithoutCopy(scratch.data(), rgba.width(), rgba.height(), int32_t(rgba.bytesPerLine()));
    EXPECT_TRUE(engine.SensingForLayout(&record, &source)) << engine.lastResult;
    EXPECT_TRUE(TLB_FaceDetectOn(&record));
    EXPECT_TRUE(engine.ExecFinal(&record, &source, &destination)) << engine.lastResult;
    const int32_t n = TLB_GetFacePosNum(&record);
    // A negative count is raised to 0 first, since cast to size_t it would ask for a huge vector.
    faces.resize(size_t(std::max(0, n)));
    if (n > 0) {
        EXPECT_TRUE(TLB_GetFacePos(&record, faces.data(), n));
    }
    return faces;
}

} // namespace tqvwtest
