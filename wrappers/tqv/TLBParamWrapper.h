// The engine's parameter record as a wrapper: owns one TLBParam with its parameter handle,
// gives the engine the shooting values of a picture's EXIF tags, and hands out the sensing
// blob and the sensed faces (as FacePosition objects). Answers 0, 1 without a record, 2
// when the face records cannot be had, 3 for a missing argument, or the record's error.
//
// The EXIF values come from a DCF file handle: from the EXIF directory the version,
// exposure time, flash, exposure mode, white balance, scene type, custom rendering, ISO
// speed, file source, colour space (always given as 1: the primaries tell Adobe RGB) and
// gamma; from the primary image directory the orientation, white point, primary
// chromaticities and YCbCr coefficients. A missing directory or tag leaves the engine's
// value at its reset state.
#pragma once

#include "common/image/FacePosition.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>

struct TLBParam;
class TLBFacePosition;

class TLBParamWrapper {
public:
    using FacePositionList = QList<std::shared_ptr<FacePosition>>;

    // A new record with error 0 and a parameter handle (null when the engine has none).
    TLBParamWrapper();
    ~TLBParamWrapper();
    TLBParamWrapper(const TLBParamWrapper&) = delete;
    TLBParamWrapper& operator=(const TLBParamWrapper&) = delete;

    TLBParam* tlbParam() const { return m_param.get(); }

    uint32_t initTLBParam();
    uint32_t checkDeviceType();
    uint32_t faceDetectOn();
    int32_t getFacePosNum();
    uint32_t getSizeofSensingParamForLayout();
    // Fills `data`, which must hold the blob's size, with the last sensing run's blob.
    uint32_t getSensingParamForLayout(QByteArray* data);
    // The first `count` sensed faces into the positions of `facePoss` (which holds at
    // least `count` of them).
    uint32_t getFacePos(int32_t count, FacePositionList* facePoss);
    // The records' seven points into the positions, one record to a position.
    uint32_t convertFacePos(const TLBFacePosition* records, int32_t faceCount, FacePositionList* facePosArray);

    void setExifReset();
    // Reset, then the values of the file's EXIF and primary image directories; nothing at
    // all for a null handle.
    void setExifInfo(void* dcfFile);

    // Each reads its tag from the directory handle and hands it to the engine; nothing
    // for a null handle, a missing record or a missing tag.
    void setExifVersion(void* ifd);
    void setExifExpTime(void* ifd);
    void setExifFlash(void* ifd);
    void setExifExpMode(void* ifd);
    void setExifWBMode(void* ifd);
    void setExifSceneCaptureType(void* ifd);
    void setExifCustomRendered(void* ifd);
    void setExifISOSpeedRatings(void* ifd);
    void setExifFileSource(void* ifd);
    void setExifColorSpace(void* ifd);
    void setExifGamma(void* ifd);
    void setExifOrientation(void* ifd);
    void setExifWhitePoint(void* ifd);
    void setExifPrimaryChroma(void* ifd);
    void setExifYCbCrCoef(void* ifd);

private:
    std::unique_ptr<TLBParam> m_param;
};
