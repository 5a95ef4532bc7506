// Finds the viewer's detail-view plug-in in the application's built-in plug-ins folder,
// creates its frame object and destroys it again. A missing or broken plug-in, or one whose
// principal class is not a "DetailViewFrame", gives no frame; nothing is shown or reported.
#pragma once

#include "common/contract/IDetailViewFrame.h"

#include <QString>

#include <memory>

class GXDetailViewHelper {
public:
    GXDetailViewHelper() = delete;

    static constexpr const char* kPlugInName = "kslmqdetailviewcontrol.plugin";
    static constexpr const char* kFrameClassName = "DetailViewFrame";

    // The plug-in's path: the built-in plug-ins folder of the application joined with its name.
    static QString detailViewPlugInPath();
    // A new frame owned by the caller, or null. The plug-in stays loaded.
    static void detailViewFrameClassInstance(std::unique_ptr<IDetailViewFrame>* frame);
    // A frame that was initialised gets destroyView and unInitialize first; the frame is
    // destroyed in either case (one never initialised has nothing to tear down).
    static void releaseDetailViewFrame(std::unique_ptr<IDetailViewFrame> frame);
};
