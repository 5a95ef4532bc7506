// What the save worker is told: the target folder, the base name (empty: none) and whether
// the frame's time goes into the file name.
#pragma once

#include <QString>

struct MovieCaptureSaveParameter {
    QString savePath;
    QString fileName;
    bool addCaptureTime = false;
};
