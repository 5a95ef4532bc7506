// Answers of the capture's save: none, not enough disk space, any other failure.
#pragma once

enum DRFCaptureSaveError : int {
    kDRFCaptureSaveErrorNone = 0,
    kDRFCaptureSaveErrorDiskFull = 1,
    kDRFCaptureSaveErrorFailed = 2,
};
