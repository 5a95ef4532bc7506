#include "wrappers/tqv/TQVHelper.h"

#include "wrappers/tqv/TLBFacePositionWrapper.h"
#include "wrappers/tqv/TLBImageWrapper.h"
#include "wrappers/tqv/TLBParamWrapper.h"
#include "wrappers/tqv/TLBWrapper.h"
#include "wrappers/tqv/TQVWrapper.h"

#include "common/image/DCFWrapper.h"
#include "common/image/FaceImageUtility.h"

#include "wrappers/tqv/TQVEngine.h"

#include <QSize>


namespace {

// The run did not take place: a missing argument, or a failure raised on the way.
constexpr uint32_t kNotRun = 1;

bool isRgba8(QImage::Format f)
{
    return f == QImage::Format_RGBA8888 || f == QImage::Format_RGBA8888_Premultiplied || f == QImage::Format_RGBX8888;
}

// Four times the bitmap's plane must be at hand before each engine run.
bool memoryAtHand(qint64 planeBytes)
{
    return FaceImageUtility::getBuffer(4 * planeBytes, nullptr);
}

struct Outputs {
    QByteArray sensing;
    uint32_t size = 0;
    std::optional<TQVHelper::FacePositionList> faces;
};

// Steps of one run; false is a failure (every output dropped), true a success with what
// has been gathered so far.
bool sense(const QImage& bitmap, void* exifHandle, bool faceDetect, Outputs& out)
{
    TLBWrapper engine;
    TLBParamWrapper param;
    TLBImageWrapper source;
    if (!engine.tlb() || !param.tlbParam() || !source.tlbImage())
        return false;
    if (param.initTLBParam() != 0 || param.checkDeviceType() != 0 || engine.initTLB() != 0)
        return false;

    const qint64 plane = qint64(bitmap.bytesPerLine()) * bitmap.height();
    if (!memoryAtHand(plane))
        return false;
    // The engine only reads the source.
    source.setBufferWithoutCopy(const_cast<uchar*>(bitmap.constBits()), bitmap.width(), bitmap.height(),
                                int32_t(bitmap.bytesPerLine()));
    if (exifHandle)
        param.setExifInfo(exifHandle);
    // Asked for before the layout's run, so that one face search serves the layout and the
    // faces; without faces the layout's data is made without the face detector.
    if (faceDetect)
        param.faceDetectOn();

    if (engine.sensingForLayout(&param, &source) != 0)
        return false;
    const uint32_t size = param.getSizeofSensingParamForLayout();
    if (size == 0)
        return false;
    QByteArray blob(qsizetype(size), '\0');
    if (param.getSensingParamForLayout(&blob) != 0)
        return false;
    out.sensing = blob;
    out.size = size;

    if (!faceDetect)
        return true;
    if (!memoryAtHand(plane))
        return true;
    // Only the faces of the final run are wanted here: its corrected pixels would be thrown
    // away, so they are not made (nor the 16-bit copy they would be made from).
    if (engine.execFinalFaces(&param, &source) != 0)
        return false;
    const int32_t n = param.getFacePosNum();
    if (n <= 0)
        return true;
    TQVHelper::FacePositionList faces;
    faces.reserve(n);
    for (int32_t i = 0; i < n; ++i)
        faces.append(std::make_shared<FacePosition>());
    if (param.getFacePos(n, &faces) != 0)
        return false;
    // The corners the identification library takes: right and bottom edges one pixel in.
    for (const std::shared_ptr<FacePosition>& f : faces)
        FaceImageUtility::adjustFacePositionForMNL(f.get(), QSize(0, 0));
    out.faces = std::move(faces);
    return true;
}

} // namespace

void* TQVHelper::openExifInfoWithPath(const QString& path)
{
    if (path.isNull())
        return nullptr;
    try {
        return DCFWrapper::openFile(path);
    } catch (...) {
        return nullptr;
    }
}

void TQVHelper::closeExifInfo(void* handle)
{
    if (handle)
        DCFWrapper::closeFile(handle);
}

QString TQVHelper::sensingError()
{
    const QString why = tqvwrapper::engineProblem();
    if (why.isEmpty())
        return {};
    return QStringLiteral("Pictures cannot be sensed (%1); they are sensed when it can be loaded.").arg(why);
}

QString TQVHelper::faceDetectionError()
{
    char why[512] = {};
    if (tqvwrapper::engine().TLB_FaceDetectorReady(why, int32_t(sizeof why)))
        return {};
    return QStringLiteral("Face detection cannot start (%1); pictures are sensed when it can.")
        .arg(QString::fromUtf8(why));
}

uint32_t TQVHelper::executeSensingWithImage(const QImage* image, void* exifHandle, bool faceDetect, QByteArray* sensingParam,
                                            uint32_t* dataSize, std::optional<FacePositionList>* facePositions)
{
    if (!image || !sensingParam || !dataSize || !facePositions)
        return kNotRun;
    try {
        Outputs out;
        // The engine reads R, G, B, X bytes: any other layout is converted once.
        QImage converted;
        const QImage* bitmap = image;
        if (!image->isNull() && !isRgba8(image->format())) {
            converted = image->convertToFormat(QImage::Format_RGBA8888);
            bitmap = &converted;
        }
        if (bitmap->isNull() || !sense(*bitmap, exifHandle, faceDetect, out))
            out = Outputs {};
        *sensingParam = out.sensing;
        *dataSize = out.size;
        *facePositions = std::move(out.faces);
        return TQVWrapper::kResultSuccess;
    } catch (...) {
        return kNotRun;
    }
}

void TQVHelper::setSensingOnCallingThread(bool only)
{
    tqvwrapper::engine().TLB_SetCallingThreadOnly(only);
}

void TQVHelper::setSensingStopOnCallingThread(const std::atomic<bool>* stop)
{
    tqvwrapper::engine().TLB_SetCallingThreadStop(stop);
}

bool TQVHelper::judgeFacePosOverlapWithPosOld(const FacePosition* posOld, const FacePosition* posNew)
{
    if (!posOld || !posNew)
        return false;
    try {
        const TLBFacePositionWrapper oldFace(posOld);
        const TLBFacePositionWrapper newFace(posNew);
        return newFace.judgeFacePosOverlap(&oldFace);
    } catch (...) {
        return false;
    }
}
