// Face and layout sensing of one picture, for the catalog's sensing step: the shooting
// values of the picture's EXIF tags go to the photo-correction engine, which senses the
// bitmap for the automatic layout (an opaque blob of a fixed size) and, when asked,
// corrects it with face detection on and hands back the faces, adjusted for the face
// identification library. Also tells whether a sensed face stands where a known one did.
//
// Class functions only; calls share nothing, so any thread may make them. Nothing is
// thrown: failures are codes or empty outputs.
#pragma once

#include "common/image/FacePosition.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class TQVHelper {
public:
    using FacePositionList = QList<std::shared_ptr<FacePosition>>;

    TQVHelper() = delete;

    // The picture's DCF file handle, or null for a null path or a file that can't be read.
    static void* openExifInfoWithPath(const QString& path);
    static void closeExifInfo(void* handle);

    // Empty when the photo engine can sense pictures (its library loads); else why not, in
    // a sentence for the user.
    static QString sensingError();
    // Empty when face detection can run; else why not, in a sentence for the user.
    static QString faceDetectionError();

    // Senses the bitmap (8-bit RGBA, sides of 32 to 50,000 pixels; other formats are
    // converted first). Answers 0 when the run took place, whatever came of it: on success
    // the blob and its size, and with `faceDetect` the faces in the bitmap's pixels (none
    // found: no list); on failure a null blob, 0 and no list. Without `faceDetect` the face
    // detector does not run at all: the blob is then made without faces and says that none
    // were sought. Answers 1, leaving the outputs as they were, for a null bitmap or
    // output, or when the run was cut short by an unexpected failure.
    static uint32_t executeSensingWithImage(const QImage* image, void* exifHandle, bool faceDetect,
                                            QByteArray* sensingParam, uint32_t* dataSize,
                                            std::optional<FacePositionList>* facePositions);

    // Whether the sensing runs on the calling thread from now on keep their work on it
    // (CallingThread.h of the engine): for threads that sense pictures side by side. The
    // results are the same.
    static void setSensingOnCallingThread(bool only);
    // A word that, once true, makes the sensing runs on the calling thread give up at their
    // next step (the run then fails); null for none.
    static void setSensingStopOnCallingThread(const std::atomic<bool>* stop);

    // Whether the new face overlaps the old one by the engine's rule (new face first);
    // false when either is missing.
    static bool judgeFacePosOverlapWithPosOld(const FacePosition* posOld, const FacePosition* posNew);
};
