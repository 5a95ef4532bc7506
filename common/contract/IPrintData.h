// What a print project's editor gives the print plug-in: the description of its content,
// page previews and page images at print resolution. Status answers are 0 on success;
// 0x80000001 null argument, 0x80000002 not initialised, 0x80000003 page out of range or not
// made, 0x80000004 no print information set, 0x8000FFFF other failure. Pages are 1-based.
//
// Header only; the print-project editor implements it.
#pragma once

#include "common/contract/IPrintContentInfo.h"
#include "common/contract/IPrintInfo.h"

#include <QImage>

#include <memory>

class IPrintData {
public:
    static constexpr quint32 kOK = 0;
    static constexpr quint32 kNullArgument = 0x80000001;
    static constexpr quint32 kNotInitialised = 0x80000002;
    static constexpr quint32 kPageOutOfRange = 0x80000003;
    static constexpr quint32 kNoPrintInfo = 0x80000004;
    static constexpr quint32 kFailed = 0x8000FFFF;

    virtual ~IPrintData() = default;

    // Called once when the project dialog takes the object; matched by one unInitialize.
    virtual quint32 initialize() = 0;
    // The dialog's current settings before each print; kept until the last unInitialize.
    virtual quint32 setPrintInfo(std::shared_ptr<IPrintInfo> info) = 0;
    // A new description each call.
    virtual quint32 getContentInfo(std::shared_ptr<IPrintContentInfo>* info) = 0;
    // The page with its longer side `longSideSize` pixels.
    virtual quint32 makePrintpreview(quint32 page, quint32 longSideSize, QImage* preview) = 0;
    // The page at print resolution for the geometry of the print information set last.
    virtual quint32 makePage(quint32 page, QImage* printPage) = 0;
    virtual void unInitialize() = 0;
};
